/*
 * Keeps one record of failures per address and turns it into a waiting time in seconds. A guarded
 * look-up asks Admit first and hands the same ticket to Finish, which releases the slot and counts
 * a miss. One mutex covers the table, so the helpers that change it expect the caller to hold the
 * lock. The caller supplies the clock.
 */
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

int64_t LookupThrottle::Admit(const std::string& address, int64_t now, Ticket& ticket) {
  std::lock_guard lock(mutex_);
  ticket.counted = false;
  auto it = entries_.find(address);
  if (it == entries_.end()) {
    return 0;  // no failures yet: nothing to hold back
  }
  Entry& e = it->second;
  if (e.lockedUntil > now) {
    return e.lockedUntil - now;
  }
  // With 3 free failures and 3 already recorded, the next miss locks the address, so a second
  // look-up waits a second for the running one's outcome.
  if (e.failures >= freeFailures_ && e.inFlight > 0) {
    return 1;
  }
  e.inFlight += 1;
  ticket.counted = true;
  return 0;
}

void LookupThrottle::Finish(const std::string& address, int64_t now, const Ticket& ticket, bool found) {
  std::lock_guard lock(mutex_);
  // Only a counted ticket gives a slot back: the entry may have been created after Admit let this
  // look-up through uncounted.
  if (ticket.counted) {
    auto it = entries_.find(address);
    if (it != entries_.end() && it->second.inFlight > 0) it->second.inFlight -= 1;
  }
  if (!found) {
    RecordFailureLocked(address, now);
  }
}

void LookupThrottle::RecordFailure(const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  RecordFailureLocked(address, now);
}

void LookupThrottle::RecordFailureLocked(const std::string& address, int64_t now) {
  if (entries_.size() >= kMaxAddresses && entries_.find(address) == entries_.end()) {
    Prune(now);
  }
  Entry& e = entries_[address];
  if (e.failures > 0 && now - e.lastFailure > ForgiveAfter()) {
    // The running look-ups survive the reset because their tickets will still be given back.
    e = Entry{0, 0, 0, e.inFlight};
  }
  e.failures += 1;
  e.lastFailure = now;
  const int over = e.failures - freeFailures_;
  if (over > 0) {
    // With 3 free failures, the 4th miss locks for 1 second, the 5th for 2 and the 6th for 4.
    // Capping the shift at 30 keeps it in range.
    const int shift = std::min(over - 1, 30);
    const int64_t lock = std::min<int64_t>(int64_t{1} << shift, maxLockSeconds_);
    e.lockedUntil = now + lock;
  }
}

void LookupThrottle::Prune(int64_t now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.inFlight == 0 && it->second.lockedUntil <= now && now - it->second.lastFailure > ForgiveAfter()) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Under a flood of distinct addresses keep the table bounded even at the price of forgetting.
  if (entries_.size() >= kMaxAddresses) {
    for (auto it = entries_.begin(); it != entries_.end() && entries_.size() >= kMaxAddresses / 2;) {
      it = it->second.inFlight == 0 && it->second.lockedUntil <= now ? entries_.erase(it) : std::next(it);
    }
  }
}

}  // namespace vexa::server
