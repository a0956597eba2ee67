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

 private:
  struct Entry {
    int failures = 0;
    int64_t lastFailure = 0;
    int64_t lockedUntil = 0;
  };
  void Prune(int64_t now);
  int64_t ForgiveAfter() const { return 2 * maxLockSeconds_ + 600; }

  int freeFailures_;
  int64_t maxLockSeconds_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace vexa::server
