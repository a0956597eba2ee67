// An axis-aligned rectangle of floats (x, y is the lower-left corner, y up), as widget layout,
// screen rectangles and hit tests use it. Plain value type; a negative size reads as empty.
#pragma once

#include <algorithm>

#include "host/vec2.h"

namespace vexa::host {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float xIn, float yIn, float w, float h) : x(xIn), y(yIn), width(w), height(h) {}
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a point on the border between two buttons hits one of them.
  constexpr bool Contains(Vec2 p) const { return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax(); }
  constexpr bool Overlaps(const Rect& o) const {
    return xMin() <= o.xMax() && o.xMin() <= xMax() && yMin() <= o.yMax() && o.yMin() <= yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace vexa::host
