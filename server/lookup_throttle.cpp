#include "server/lookup_throttle.h"

#include <algorithm>

namespace vexa::server {

namespace {
constexpr std::size_t kMaxAddresses = 100000;
}

LookupThrottle::LookupThrottle(int freeFailures, int64_t maxLockSeconds)
    : freeFailures_(std::max(0, freeFailures)), maxLockSeconds_(std::max<int64_t>(1, maxLockSeconds)) {}

int64_t LookupThrottle::RetryAfter(const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(address);
  if (it == entries_.end()) {
    return 0;
  }
  return std::max<int64_t>(0, it->second.lockedUntil - now);
}

void LookupThrottle::RecordFailure(const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  if (entries_.size() >= kMaxAddresses && entries_.find(address) == entries_.end()) {
    Prune(now);
  }
  Entry& e = entries_[address];
  if (e.failures > 0 && now - e.lastFailure > ForgiveAfter()) {
    e = Entry{};
  }
  e.failures += 1;
  e.lastFailure = now;
  const int over = e.failures - freeFailures_;
  if (over > 0) {
    const int shift = std::min(over - 1, 30);
    const int64_t lock = std::min<int64_t>(int64_t{1} << shift, maxLockSeconds_);
    e.lockedUntil = now + lock;
  }
}

void LookupThrottle::Prune(int64_t now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lockedUntil <= now && now - it->second.lastFailure > ForgiveAfter()) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Under a flood of distinct addresses keep the table bounded even at the price of forgetting.
  if (entries_.size() >= kMaxAddresses) {
    for (auto it = entries_.begin(); it != entries_.end() && entries_.size() >= kMaxAddresses / 2;) {
      it = it->second.lockedUntil <= now ? entries_.erase(it) : std::next(it);
    }
  }
}

}  // namespace vexa::server
