// Rotations as unit quaternions in the host's left-handed, y-up, +z-forward convention.
// Euler angles are applied z, then x, then y, and read back in [0, 360); a +90 degree turn about y
// takes +z to +x. Equality for "once it equals" checks uses dot > 1 - 1e-6.
#pragma once

#include "host/vec3.h"

namespace vexa::host {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float xIn, float yIn, float zIn, float wIn) : x(xIn), y(yIn), z(zIn), w(wIn) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(Vec3 degrees);
  static Quaternion Euler(float xDeg, float yDeg, float zDeg) { return Euler(Vec3{xDeg, yDeg, zDeg}); }
  static Quaternion AngleAxis(float degrees, Vec3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quaternion LookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quaternion a, Quaternion b);  // degrees
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to [0, 1]
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static bool Approximately(Quaternion a, Quaternion b);

  // Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  Quaternion normalized() const;

  Quaternion operator*(Quaternion r) const;
  Vec3 operator*(Vec3 v) const;
};

}  // namespace vexa::host
