/*
 * Wraps, steps and rounds scalars, and builds two Vec3 rotations on top. PingPong and DeltaAngle
 * fold their input through Repeat, and MoveTowardsAngle steps along DeltaAngle's result. The
 * vector functions clamp cosines before acos, since rounding just past 1 would give NaN.
 */
#include "host/mathf.h"

#include "host/vec3.h"

namespace vexa::host {

namespace Mathf {

float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // Floor wraps negatives upward: Repeat(-30, 360) gives 330. The clamp absorbs rounding at the
  // ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t = 5 stays 5 in the period of 6 and gives 3 - |5 - 3| = 1.
  return length - std::fabs(t - length);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // The result is not wrapped: from 358 towards 10 by 5 it is 363.
  return MoveTowards(current, current + d, maxDelta);
}

bool Approximately(float a, float b) {
  float scale = std::fmax(std::fabs(a), std::fabs(b));
  // The tolerance grows with the larger operand; the fixed floor keeps comparisons near zero from
  // demanding equality.
  return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}

int RoundHalfAwayFromZero(float v) { return static_cast<int>(std::round(v)); }

int RoundHalfToEven(float v) {
  float r = std::round(v);
  // Only exact halves are redone: 2.5 halves to 1.25, rounds to 1 and doubles to 2.
  if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v / 2.0f);
  return static_cast<int>(r);
}

}  // namespace Mathf

float Vec3::Angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::kRad2Deg;
}

Vec3 Vec3::RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitudeDelta) {
  float curMag = current.magnitude();
  float tgtMag = target.magnitude();
  float newMag = Mathf::MoveTowards(curMag, tgtMag, maxMagnitudeDelta);
  // A vector of almost no length has no direction to turn, so this moves in a straight line
  // instead.
  if (curMag < 1e-6f || tgtMag < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
  Vec3 from = current / curMag;
  Vec3 to = target / tgtMag;
  float dot = Mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
  float angle = std::acos(dot);
  if (angle <= maxRadians || angle < 1e-7f) return to * newMag;
  Vec3 axis = Cross(from, to);
  if (axis.sqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular axis is as good as another; pick a stable one.
    axis = Cross(from, std::fabs(from.y) < 0.99f ? Vec3::up() : Vec3::right());
  }
  axis = axis.normalized();
  // Rodrigues' rotation of `from` about `axis` by maxRadians.
  float c = std::cos(maxRadians), s = std::sin(maxRadians);
  Vec3 rotated = from * c + Cross(axis, from) * s + axis * (Dot(axis, from) * (1.0f - c));
  return rotated.normalized() * newMag;
}

}  // namespace vexa::host
