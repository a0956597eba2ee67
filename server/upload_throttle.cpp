/*
 * Token buckets in memory, one per user and one per address, decide whether an upload may go
 * ahead. Take refills both from the time since their last update and spends a token from each only
 * when neither has to wait. One mutex covers both tables.
 */
#include "server/upload_throttle.h"

#include <algorithm>
#include <cmath>

namespace vexa::server {

namespace {
constexpr std::size_t kMaxKeys = 100000;
}

UploadThrottle::UploadThrottle(UploadRate perUser, UploadRate perAddress) : perUser_(perUser), perAddress_(perAddress) {
  for (UploadRate* r : {&perUser_, &perAddress_}) {
    // A burst below one could never hold the whole token an upload costs, and refillSeconds is a
    // divisor.
    r->burst = std::max(1, r->burst);
    r->refillSeconds = std::max<int64_t>(1, r->refillSeconds);
  }
}

UploadThrottle::Bucket& UploadThrottle::Refilled(std::unordered_map<std::string, Bucket>& table,
                                                 const std::string& key, const UploadRate& rate, int64_t now) {
  if (table.size() >= kMaxKeys && table.find(key) == table.end()) Prune(table, rate, now);
  auto [it, fresh] = table.try_emplace(key, Bucket{static_cast<double>(rate.burst), now});
  Bucket& b = it->second;
  // A clock that stands still or steps back adds nothing and keeps the stamp, so no span is
  // credited twice.
  if (!fresh && now > b.updated) {
    b.tokens = std::min<double>(rate.burst, b.tokens + static_cast<double>(now - b.updated) / rate.refillSeconds);
    b.updated = now;
  }
  return b;
}

int64_t UploadThrottle::WaitFor(const Bucket& b, const UploadRate& rate) {
  if (b.tokens >= 1.0) return 0;
  // Rounded up to whole seconds: 0.25 tokens at 60 seconds each wait 0.75 * 60 = 45.
  return std::max<int64_t>(1, static_cast<int64_t>(std::ceil((1.0 - b.tokens) * rate.refillSeconds)));
}

void UploadThrottle::Prune(std::unordered_map<std::string, Bucket>& table, const UploadRate& rate, int64_t now) {
  // A full bucket says nothing a fresh one would not.
  const int64_t refillAll = rate.burst * rate.refillSeconds;
  // With burst 5 and 60 seconds per token, 300 untouched seconds fill a bucket from any level.
  for (auto it = table.begin(); it != table.end();) {
    it = now - it->second.updated >= refillAll ? table.erase(it) : std::next(it);
  }
  // Under a flood of distinct keys stay bounded even at the price of forgetting some.
  for (auto it = table.begin(); it != table.end() && table.size() >= kMaxKeys / 2;) it = table.erase(it);
}

int64_t UploadThrottle::Take(const std::string& user, const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  Bucket& u = Refilled(users_, user, perUser_, now);
  Bucket& a = Refilled(addresses_, address, perAddress_, now);
  const int64_t wait = std::max(WaitFor(u, perUser_), WaitFor(a, perAddress_));
  if (wait > 0) return wait;
  u.tokens -= 1.0;
  a.tokens -= 1.0;
  return 0;
}

}  // namespace vexa::server
