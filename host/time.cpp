/*
 * Clamps each real frame time before it reaches either clock: with the default cap, a 2 s stall
 * adds 1/3 s of unscaled time.
 */
#include "host/time.h"

#include <cmath>

namespace vexa::host {

void Time::SetTimeScale(float scale) { timeScale_ = (std::isnan(scale) || scale < 0.0f) ? 0.0f : scale; }

void Time::Advance(float realDt) {
  if (!(realDt > 0.0f)) realDt = 0.0f;  // also catches NaN
  if (realDt > maximumDeltaTime_) realDt = maximumDeltaTime_;
  unscaledDeltaTime_ = realDt;
  deltaTime_ = realDt * timeScale_;
  unscaledTime_ += realDt;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace vexa::host
