/*
 * Builds the renderer's transforms and multiplies them. Each initialiser list reads as four
 * columns, not rows, and vectors multiply from the right, so in a product the right-hand matrix
 * acts first. The projections divide by the aspect and the depth range unchecked, so callers must
 * keep both away from zero.
 */
#include "frontend/mat4.h"

#include <cmath>

namespace vexa::frontend {

// The rotated unit axes, each scaled, are the columns directly, so no matrix product is needed.
Mat4 Mat4::TRS(host::Vec3 t, host::Quaternion q, host::Vec3 s) {
  const host::Vec3 x = q * host::Vec3{1, 0, 0}, y = q * host::Vec3{0, 1, 0}, z = q * host::Vec3{0, 0, 1};
  Mat4 r;
  r.m = {x.x * s.x, x.y * s.x, x.z * s.x, 0, y.x * s.y, y.y * s.y, y.z * s.y, 0,
         z.x * s.z, z.y * s.z, z.z * s.z, 0, t.x,       t.y,       t.z,       1};
  return r;
}

// The last column sends the eye to the origin: from an unrotated eye at (0, 0, -10) the world
// origin lands at z = 10.
Mat4 Mat4::View(host::Vec3 eye, host::Quaternion q) {
  const host::Vec3 x = q * host::Vec3{1, 0, 0}, y = q * host::Vec3{0, 1, 0}, z = q * host::Vec3{0, 0, 1};
  Mat4 r;
  // Rows are the camera's axes: world to camera space is the transposed rotation after the move.
  r.m = {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0,
         -host::Vec3::Dot(x, eye), -host::Vec3::Dot(y, eye), -host::Vec3::Dot(z, eye), 1};
  return r;
}

Mat4 Mat4::Perspective(float fovDeg, float aspect, float n, float f) {
  // Dividing by 360 turns degrees into half the angle in radians; 90 degrees gives t = 1.
  const float t = 1.0f / std::tan(fovDeg * 3.14159265358979f / 360.0f);
  Mat4 r;
  // With n = 1 and f = 3 depth is (2z - 3) / z: -1 at z = 1 and +1 at z = 3.
  r.m = {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0};
  return r;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
  Mat4 r;
  r.m = {1 / (halfHeight * aspect), 0, 0, 0, 0, 1 / halfHeight, 0, 0, 0, 0, 2 / (f - n), 0,
         0, 0, -(f + n) / (f - n), 1};
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vec4f Mat4::operator*(Vec4f v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

host::Vec3 Mat4::MultiplyPoint(host::Vec3 p) const {
  const Vec4f v = (*this) * Vec4f{p.x, p.y, p.z, 1};
  const float w = std::fabs(v.w) > 1e-12f ? v.w : 1e-12f;
  return {v.x / w, v.y / w, v.z / w};
}

float Mat4::Determinant3() const {
  return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
         at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
         at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

}  // namespace vexa::frontend
