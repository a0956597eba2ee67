/*
 * Sorts the keys once at construction, so that Evaluate can scan for the first key at or after the
 * time and interpolate from its predecessor.
 */
#include "host/keyed_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vexa::host {

KeyedCurve::KeyedCurve(std::vector<Key> keys, bool loop) : keys_(std::move(keys)), loop_(loop) {
  // Stable, so keys sharing a time keep their given order and form a step.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float KeyedCurve::Evaluate(double time) const {
  if (keys_.empty()) return 1.0f;
  double t = time;
  const double end = keys_.back().time;
  if (loop_ && end > 0.0 && std::isfinite(t)) {
    t = std::fmod(t, end);
    // fmod keeps the sign: with end 2, -0.5 becomes 1.5.
    if (t < 0.0) t += end;
  }
  // Negated so that NaN also lands on the first key.
  if (!(t > keys_.front().time)) return keys_.front().value;
  for (size_t i = 1; i < keys_.size(); ++i) {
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

}  // namespace vexa::host
