/*
 * Samples a looping piecewise-linear curve by folding the time into one period, then interpolating
 * in the segment that holds it.
 */
#include "menu/menu_alpha_curve.h"

#include <cmath>

namespace vexa {

float MenuAlphaCurve::Evaluate(double time) const {
  if (keys_.empty()) return 1.0f;
  if (keys_.size() == 1) return keys_.front().value;
  const double period = keys_.back().time;
  if (!(period > 0.0) || !std::isfinite(time)) return keys_.front().value;
  double t = std::fmod(time, period);
  // fmod keeps the sign of time: with period 2, -0.5 becomes 1.5.
  if (t < 0) t += period;
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const Key& a = keys_[i - 1];
    const Key& b = keys_[i];
    if (t <= b.time) {
      const double span = b.time - a.time;
      if (span <= 0.0) return b.value;
      return static_cast<float>(a.value + (b.value - a.value) * ((t - a.time) / span));
    }
  }
  return keys_.back().value;
}

}  // namespace vexa
