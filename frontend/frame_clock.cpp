/*
 * Turns steady clock readings into clamped frame times and the wait left in a frame. Tick stores
 * the frame's start, and WaitBeforeNextFrame counts from it.
 */
#include "frontend/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace vexa::frontend {

float FrameClock::Tick(Clock::time_point now) {
  if (!started_) {
    started_ = true;
    last_ = now;
    return nominalFrame();
  }
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  if (!std::isfinite(dt) || dt < 0.0f) return 0.0f;
  return std::min(dt, maximumFrame_);
}

FrameClock::Clock::duration FrameClock::WaitBeforeNextFrame(Clock::time_point now) const {
  if (targetFps_ <= 0 || !started_) return Clock::duration::zero();
  // At 60 fps, 10 ms after the Tick, about 6.7 ms remain.
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps_));
  const auto due = last_ + frame;
  return due > now ? due - now : Clock::duration::zero();
}

}  // namespace vexa::frontend
