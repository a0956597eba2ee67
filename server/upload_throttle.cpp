/*
 * Paces uploads with two token buckets, one per user and one per address. Take refills both for
 * the time passed, then charges both or neither, so a refusal by one costs nothing in the other.
 */
#include "server/upload_throttle.h"

#include <algorithm>
#include <cmath>

namespace vexa::server {

namespace {
// A burst or refill time below 1 becomes 1, which also rules out dividing by zero in Refill.
UploadRate Sane(UploadRate r) {
  r.burst = std::max(1, r.burst);
  r.refillSeconds = std::max<int64_t>(1, r.refillSeconds);
  return r;
}
}  // namespace

UploadThrottle::Bucket UploadThrottle::Fresh(const UploadRate& rate, int64_t now) {
  return Bucket{static_cast<double>(Sane(rate).burst), now};
}

int64_t UploadThrottle::RefillAll(const UploadRate& rate) {
  const UploadRate r = Sane(rate);
  return r.burst * r.refillSeconds;
}

void UploadThrottle::Refill(const UploadRate& rate, Bucket& b, int64_t now) {
  const UploadRate r = Sane(rate);
  // A clock that stands still or steps back changes nothing.
  if (now > b.updated) {
    b.tokens = std::min<double>(r.burst, b.tokens + static_cast<double>(now - b.updated) / r.refillSeconds);
    b.updated = now;
  }
}

int64_t UploadThrottle::WaitFor(const UploadRate& rate, const Bucket& b) {
  if (b.tokens >= 1.0) return 0;
  // With 0.25 tokens and 60 seconds per token, 0.75 is missing, so the wait is 45 seconds.
  return std::max<int64_t>(1, static_cast<int64_t>(std::ceil((1.0 - b.tokens) * Sane(rate).refillSeconds)));
}

int64_t UploadThrottle::Take(const UploadRate& userRate, Bucket& user, const UploadRate& addressRate, Bucket& address,
                             int64_t now) {
  Refill(userRate, user, now);
  Refill(addressRate, address, now);
  const int64_t wait = std::max(WaitFor(userRate, user), WaitFor(addressRate, address));
  if (wait > 0) return wait;
  user.tokens -= 1.0;
  address.tokens -= 1.0;
  return 0;
}

}  // namespace vexa::server
