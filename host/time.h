// Frame time of one engine: game time (real time times the global time scale) and real time, their
// clocks since start, the frame count and the fixed physics step. Only Engine::Step advances it; a
// frame time is never negative or NaN and is capped so a stall is not one huge frame.
#pragma once

namespace vexa::host {

class Time {
 public:
  explicit Time(float fixedDeltaTime = 0.02f, float maximumDeltaTime = 1.0f / 3.0f)
      : fixedDeltaTime_(fixedDeltaTime), maximumDeltaTime_(maximumDeltaTime) {}

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  // Negative or NaN scales are refused (kept at 0), since game time must never run backwards.
  void SetTimeScale(float scale);
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  int frameCount() const { return frameCount_; }

  // Frame step 1.
  void Advance(float realDt);

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_;
  float maximumDeltaTime_;
  int frameCount_ = 0;
};

}  // namespace vexa::host
