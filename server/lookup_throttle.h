// Slows down guessing of secret codes: each address gets a few free failed look-ups, then every
// further failure locks it out for twice as long as the one before, up to a ceiling. Failures are
// forgiven after a quiet spell, and the table of addresses stays bounded.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vexa::server {

class LookupThrottle {
 public:
  LookupThrottle(int freeFailures, int64_t maxLockSeconds);

  // Seconds the address must still wait before its next look-up; 0 when it may look up now.
  int64_t RetryAfter(const std::string& address, int64_t now);
  void RecordFailure(const std::string& address, int64_t now);

  // One look-up from start to outcome. An address that has used up its free failures gets one
  // look-up at a time: otherwise parallel guesses would all pass the check before the first of
  // them records its failure and locks the address. Admit() = 0 lets it run; Finish() must follow.
  struct Ticket {
    bool counted = false;
  };
  int64_t Admit(const std::string& address, int64_t now, Ticket& ticket);
  void Finish(const std::string& address, int64_t now, const Ticket& ticket, bool found);

 private:
  struct Entry {
    int failures = 0;
    int64_t lastFailure = 0;
    int64_t lockedUntil = 0;
    int inFlight = 0;  // admitted look-ups not yet finished
  };
  void Prune(int64_t now);
  void RecordFailureLocked(const std::string& address, int64_t now);
  int64_t ForgiveAfter() const { return 2 * maxLockSeconds_ + 600; }

  int freeFailures_;
  int64_t maxLockSeconds_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace vexa::server
