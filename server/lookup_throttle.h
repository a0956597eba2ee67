// The rules that slow down guessing of secret codes: each address gets a few free failed
// look-ups, then every further failure locks it out for twice as long as the one before, up to a
// ceiling, and failures are forgiven after a quiet spell. The rules work on one address's entry;
// the storage keeps the entries, so every server sharing a database applies them together.
#pragma once

#include <cstdint>

namespace vexa::server {

class LookupThrottle {
 public:
  struct Rules {
    int freeFailures = 5;
    int64_t maxLockSeconds = 300;
    // An admitted look-up that never finished (its server died) stops holding the address back
    // after this long.
    int64_t inFlightSeconds = 30;
  };

  // What is kept per address.
  struct Entry {
    int64_t failures = 0;
    int64_t lastFailure = 0;
    int64_t lockedUntil = 0;
    int64_t inFlight = 0;       // admitted look-ups not yet finished
    int64_t inFlightUntil = 0;  // when those count no more
  };

  // One look-up from start to outcome. An address that has used up its free failures gets one
  // look-up at a time: otherwise parallel guesses would all pass the check before the first of
  // them records its failure and locks the address. Admit() = 0 lets it run; Finish() must follow.
  struct Ticket {
    bool counted = false;
  };
  // Seconds the address must still wait; 0 lets the look-up run. Changes the entry only then.
  static int64_t Admit(const Rules& rules, Entry& entry, int64_t now, Ticket& ticket);
  static void Finish(const Rules& rules, Entry& entry, int64_t now, const Ticket& ticket, bool found);
  // Seconds of lock left.
  static int64_t RetryAfter(const Entry& entry, int64_t now);
  // Quiet seconds after which failures are forgiven; an entry unlocked, with nothing in flight
  // and quiet for this long says nothing a fresh one would not, so it may be dropped.
  static int64_t ForgiveAfter(const Rules& rules);
};

}  // namespace vexa::server
