/*
 * A token bucket decides whether a line goes out; refused lines are counted by reason, and the
 * next line or Flush that gets a token reports them. mutex_ guards the bucket and the counts.
 */
#include "server/log_limiter.h"

#include <algorithm>

namespace vexa::server {

LogLimiter::LogLimiter(std::function<void(const std::string&)> sink, int burst, Clock::duration refill)
    : sink_(std::move(sink)), burst_(std::max(1, burst)), refill_(std::max(refill, Clock::duration(1))),
      tokens_(burst_) {}

bool LogLimiter::Take(Clock::time_point now) {
  if (!started_) {
    started_ = true;
    last_ = now;
  }
  if (now > last_) {
    // Tokens build up in fractions, capped at burst_: with a one-second refill, an empty bucket
    // holds 2.5 after 2.5 seconds, which lets two lines out and keeps 0.5.
    tokens_ = std::min<double>(burst_, tokens_ + std::chrono::duration<double>(now - last_) /
                                                     std::chrono::duration<double>(refill_));
    last_ = now;
  }
  if (tokens_ < 1.0) return false;
  tokens_ -= 1.0;
  return true;
}

std::string LogLimiter::Summary() {
  std::string text;
  uint64_t total = 0;
  for (const auto& [reason, count] : leftOut_) {
    total += count;
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + reason;
  }
  leftOut_.clear();
  return std::to_string(total) + " more not logged (" + text + ")";
}

void LogLimiter::Write(const std::string& reason, const std::string& line, Clock::time_point now) {
  std::string out;
  {
    std::lock_guard lock(mutex_);
    if (!Take(now)) {
      leftOut_[reason] += 1;
      suppressed_ += 1;
      return;
    }
    out = leftOut_.empty() ? line : line + "; " + Summary();
  }
  // Called after the lock is released, so a slow sink does not hold up other threads' counting.
  if (sink_) sink_(out);
}

void LogLimiter::Flush(Clock::time_point now) {
  std::string out;
  {
    std::lock_guard lock(mutex_);
    // Emptiness is tested first, so a Flush with nothing to report spends no token.
    if (leftOut_.empty() || !Take(now)) return;
    out = Summary();
  }
  if (sink_) sink_(out);
}

uint64_t LogLimiter::suppressed() const {
  std::lock_guard lock(mutex_);
  return suppressed_;
}

}  // namespace vexa::server
