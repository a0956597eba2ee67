// A value over time for an effect, set in the scene (the barrier's wobble angle): keys in time
// order, straight lines between them, held flat before the first, and repeated with the length of
// its last key when `loop` is set. An empty curve reads 1.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vexa {

class EffectCurve {
 public:
  EffectCurve() = default;
  EffectCurve(std::vector<std::pair<float, float>> keys, bool loop) : keys_(std::move(keys)), loop_(loop) {
    std::sort(keys_.begin(), keys_.end());
  }

  float Evaluate(float t) const {
    if (keys_.empty()) return 1.0f;
    const float end = keys_.back().first;
    if (loop_ && end > 0.0f && std::isfinite(t)) t = t - std::floor(t / end) * end;
    if (!(t > keys_.front().first)) return keys_.front().second;
    for (size_t i = 1; i < keys_.size(); ++i) {
      const auto& [t1, v1] = keys_[i];
      if (t <= t1) {
        const auto& [t0, v0] = keys_[i - 1];
        return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
      }
    }
    return keys_.back().second;
  }

 private:
  std::vector<std::pair<float, float>> keys_;
  bool loop_ = false;
};

}  // namespace vexa
