// Keeps a flood of like events (connections cut off or refused) from flooding the log while still
// showing it: a burst of lines goes out as they come, then about one a second, and each line that
// follows a quiet spell says how many were left out and why, so an operator sees the flood's size.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace vexa::server {

class LogLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // `burst` lines may go out back to back; after that one more each `refill`.
  LogLimiter(std::function<void(const std::string&)> sink, int burst, Clock::duration refill);

  // Logs "`line`" now or counts it under `reason` for the next summary. Thread-safe.
  void Write(const std::string& reason, const std::string& line, Clock::time_point now = Clock::now());
  // Logs the summary of what was left out, when there is something and the rate allows it.
  void Flush(Clock::time_point now = Clock::now());

  uint64_t suppressed() const;

 private:
  bool Take(Clock::time_point now);
  std::string Summary();

  std::function<void(const std::string&)> sink_;
  const int burst_;
  const Clock::duration refill_;
  mutable std::mutex mutex_;
  double tokens_;
  Clock::time_point last_{};
  bool started_ = false;
  std::map<std::string, uint64_t> leftOut_;  // reason -> lines left out since the last summary
  uint64_t suppressed_ = 0;                  // all lines ever left out
};

}  // namespace vexa::server
