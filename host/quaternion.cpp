/*
 * Builds, combines and compares rotations held as quaternions. Turns given as angles go through
 * one half-angle helper, and Euler and eulerAngles share the order y * x * z, so changing one
 * means changing the other. Comparisons and eulerAngles normalize their inputs first, while the
 * two products and the dot in Slerp take the components as given and expect unit input. A zero
 * axis, direction or quaternion gives the identity instead of a division by zero.
 */
#include "host/quaternion.h"

#include <cmath>

#include "host/mathf.h"

namespace vexa::host {

namespace {

// Half the angle, because rotating a vector applies the quaternion twice: 90 degrees about y gives
// (0, 0.7071, 0, 0.7071). The axis must already have length one.
Quaternion FromAxisRadians(Vec3 unitAxis, float radians) {
  float s = std::sin(radians * 0.5f);
  return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5f)};
}

float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // fmod of a value just below zero can round back up to exactly 360.
  if (r >= 360.0f) r -= 360.0f;
  if (r == 0.0f) r = 0.0f;  // turns -0 into +0
  return r;
}

}  // namespace

Quaternion Quaternion::Euler(Vec3 deg) {
  Quaternion qx = FromAxisRadians(Vec3::right(), deg.x * Mathf::kDeg2Rad);
  Quaternion qy = FromAxisRadians(Vec3::up(), deg.y * Mathf::kDeg2Rad);
  Quaternion qz = FromAxisRadians(Vec3::forward(), deg.z * Mathf::kDeg2Rad);
  // Applied z first, then x, then y: the rightmost factor acts first.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  return FromAxisRadians(n, degrees * Mathf::kDeg2Rad);
}

// Not commutative: (a * b) * v equals a * (b * v). Lengths multiply, so rounding errors build up
// over long chains of products until normalized() is called.
Quaternion Quaternion::operator*(Quaternion r) const {
  return {w * r.x + x * r.w + y * r.z - z * r.y,
          w * r.y + y * r.w + z * r.x - x * r.z,
          w * r.z + z * r.w + x * r.y - y * r.x,
          w * r.w - x * r.x - y * r.y - z * r.z};
}

Vec3 Quaternion::operator*(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  // Doubling the first cross product here lets both terms of the formula reuse it. For 90 degrees
  // about y and v = (0, 0, 1), t is (1.4142, 0, 0), t * w adds (1, 0, 0) and the last cross
  // product adds (0, 0, -1), giving (1, 0, 0).
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vec3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  // Rotation matrix entries of R = Ry * Rx * Rz.
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // -m12 is the sine of the x angle; rounding can carry it just past 1, where asin would return
  // NaN.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.9999995f) {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: only y - z (or y + z) is defined; put it all on y.
    ex = sx > 0 ? Mathf::kPi / 2 : -Mathf::kPi / 2;
    // With x at 90 degrees, -m20 and m00 are the sine and cosine of y - z, so Euler(90, 30, 10)
    // reads back as (90, 20, 0): other angles, same rotation.
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  return {Wrap360(ex * Mathf::kRad2Deg), Wrap360(ey * Mathf::kRad2Deg), Wrap360(ez * Mathf::kRad2Deg)};
}

Quaternion Quaternion::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vec3 r = Vec3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Looking straight along `up`: any right axis works; keep a stable choice.
    r = Vec3::Cross(std::fabs(f.y) < 0.99f ? Vec3::up() : Vec3::forward(), f);
  }
  r = r.normalized();
  // f and r are perpendicular unit vectors, so u needs no normalizing. It replaces the caller's
  // `up`, which may be tilted or of another length.
  Vec3 u = Vec3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch solves first for a component that is well away from zero, because s is four times
  // that component and divides the others. A half turn about y has trace -1 and takes the m11
  // branch: s is 4 and y is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle, hence the doubling below.
  float d = std::fabs(Dot(a.normalized(), b.normalized()));
  // acos is steep near 1 and would turn rounding noise into a visible angle; anything under about
  // 0.16 degrees counts as zero. RotateTowards relies on this zero to avoid dividing by a tiny
  // angle.
  if (d > 1.0f - 1e-6f) return 0.0f;
  return 2.0f * std::acos(Mathf::Clamp(d, -1.0f, 1.0f)) * Mathf::kRad2Deg;
}

bool Quaternion::Approximately(Quaternion a, Quaternion b) {
  return std::fabs(Dot(a.normalized(), b.normalized())) > 1.0f - 1e-6f;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // Negating b keeps its rotation but takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close together, sin(theta) nears zero and the weights below would lose precision, so a
  // normalized straight blend stands in.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // A 30 degree step over a 90 degree gap gives t = 1/3. Clamping prevents overshoot, and a
  // negative step stays at `from`.
  return Slerp(from, to, Mathf::Clamp01(maxDegrees / angle));
}

}  // namespace vexa::host
