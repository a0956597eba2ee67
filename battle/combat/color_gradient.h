// A colour gradient over 0..1, set in the scene (the generator's charge colours): keys in order,
// linear between them, clamped at both ends. An empty gradient reads white.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "host/color.h"

namespace vexa {

class ColorGradient {
 public:
  ColorGradient() = default;
  explicit ColorGradient(std::vector<std::pair<float, host::Color>> keys) : keys_(std::move(keys)) {
    std::sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  host::Color Evaluate(float t) const {
    if (keys_.empty()) return host::Color::white();
    if (!(t > keys_.front().first)) return keys_.front().second;
    for (size_t i = 1; i < keys_.size(); ++i) {
      if (t <= keys_[i].first) {
        const auto& [t0, c0] = keys_[i - 1];
        const auto& [t1, c1] = keys_[i];
        const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
        return {c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f,
                c0.a + (c1.a - c0.a) * f};
      }
    }
    return keys_.back().second;
  }

 private:
  std::vector<std::pair<float, host::Color>> keys_;
};

}  // namespace vexa
