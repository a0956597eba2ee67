/*
 * Computes points on a thrown arc in space or in the plane, with t held between 0 and 1.
 */
#include "battle/enemies/math_parabola.h"

#include <algorithm>

namespace vexa {

namespace {
// Zero at both ends and full at the middle: for height 2, t = 0.25 gives 1.5 and t = 0.5 gives 2.
float Lift(float height, float t) { return -4.0f * height * t * t + 4.0f * height * t; }
}  // namespace

host::Vec3 MathParabola::Parabola(host::Vec3 start, host::Vec3 end, float height, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  host::Vec3 mid = host::Vec3::Lerp(start, end, t);
  return {mid.x, Lift(height, t) + start.y + (end.y - start.y) * t, mid.z};
}

host::Vec2 MathParabola::Parabola(host::Vec2 start, host::Vec2 end, float height, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {start.x + (end.x - start.x) * t, Lift(height, t) + start.y + (end.y - start.y) * t};
}

}  // namespace vexa
