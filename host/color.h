// An RGBA colour with float channels in 0..1, as widgets, materials and tweens use it.
// ToHexRGB gives the six upper-case hex digits of the rich-text colour markup.
#pragma once

#include <string>

namespace vexa::host {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float rIn, float gIn, float bIn, float aIn = 1.0f) : r(rIn), g(gIn), b(bIn), a(aIn) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }

  static Color Lerp(Color a, Color b, float t);
  static constexpr Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // Each channel clamped to [0, 1], scaled to 0..255 and rounded (halves to even).
  std::string ToHexRGB() const;

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace vexa::host
