/*
 * Works on one address's entry in memory, with the clock passed in. Admit either refuses a look-up
 * or counts it as in flight; Finish takes that count back and turns a failure into a lock. Neither
 * stores anything, so the caller has to write the changed entry back.
 */
#include "server/lookup_throttle.h"

#include <algorithm>

namespace vexa::server {

int64_t LookupThrottle::ForgiveAfter(const Rules& rules) { return 2 * std::max<int64_t>(1, rules.maxLockSeconds) + 600; }

int64_t LookupThrottle::RetryAfter(const Entry& entry, int64_t now) { return std::max<int64_t>(0, entry.lockedUntil - now); }

int64_t LookupThrottle::Admit(const Rules& rules, Entry& e, int64_t now, Ticket& ticket) {
  ticket.counted = false;
  if (e.lockedUntil > now) return e.lockedUntil - now;
  if (e.inFlight > 0 && now >= e.inFlightUntil) e.inFlight = 0;  // left behind by a server that died
  if (e.failures == 0) return 0;  // nothing to hold back, and nothing to count
  if (e.failures >= std::max(0, rules.freeFailures) && e.inFlight > 0) return 1;
  e.inFlight += 1;
  e.inFlightUntil = now + std::max<int64_t>(1, rules.inFlightSeconds);
  ticket.counted = true;
  return 0;
}

void LookupThrottle::Finish(const Rules& rules, Entry& e, int64_t now, const Ticket& ticket, bool found) {
  if (ticket.counted && e.inFlight > 0) e.inFlight -= 1;
  if (found) return;
  if (e.failures > 0 && now - e.lastFailure > ForgiveAfter(rules)) {
    e.failures = 0;
    e.lockedUntil = 0;
  }
  e.failures += 1;
  e.lastFailure = now;
  // With 5 free failures and a 300-second ceiling, the sixth failure locks for 1 second, the ninth
  // for 8, and the fifteenth is cut from 512 to 300.
  const int64_t over = e.failures - std::max(0, rules.freeFailures);
  if (over > 0) {
    const int shift = static_cast<int>(std::min<int64_t>(over - 1, 30));
    e.lockedUntil = now + std::min<int64_t>(int64_t{1} << shift, std::max<int64_t>(1, rules.maxLockSeconds));
  }
}

}  // namespace vexa::server
