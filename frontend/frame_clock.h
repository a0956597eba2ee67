// Measures the window's frame time and clamps it before it reaches Engine::Step: a stall, a drag of
// the window or a return from the background is never one huge frame, and a clock that goes
// backwards is never a negative one. Also tells how long to wait to keep the target frame rate.
#pragma once

#include <chrono>

namespace vexa::frontend {

class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  // Frames longer than `maximumFrame` count as `maximumFrame`.
  explicit FrameClock(float maximumFrame = 0.1f) : maximumFrame_(maximumFrame) {}

  // The clamped time since the previous Tick (the first Tick, and the first after Resume, answer
  // one nominal frame of the target rate).
  float Tick(Clock::time_point now);
  // After the background: the next Tick does not count the time away.
  void Resume() { started_ = false; }
  void SetTargetFrameRate(int fps) { targetFps_ = fps; }
  // How long the loop should still wait after `now` to keep the target rate (zero when the
  // target is off, -1 or 0, as the display settings mean it).
  Clock::duration WaitBeforeNextFrame(Clock::time_point now) const;
  float nominalFrame() const { return targetFps_ > 0 ? 1.0f / static_cast<float>(targetFps_) : 1.0f / 60.0f; }

 private:
  float maximumFrame_;
  int targetFps_ = 60;
  bool started_ = false;
  Clock::time_point last_{};
};

}  // namespace vexa::frontend
