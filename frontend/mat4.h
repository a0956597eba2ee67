// Column-major 4 x 4 matrices for the renderer, in the host's left-handed, y-up, +z-forward world:
// a view looks down +z, and the projection maps the near plane to depth -1 and the far one to +1
// with w = view z, as GL clip space wants.
#pragma once

#include <array>

#include "host/quaternion.h"
#include "host/vec3.h"

namespace vexa::frontend {

struct Vec4f {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Identity() { return {}; }
  // Translation * rotation * scale.
  static Mat4 TRS(host::Vec3 t, host::Quaternion r, host::Vec3 s);
  // The inverse of a camera's rigid pose (position and rotation, no scale).
  static Mat4 View(host::Vec3 eye, host::Quaternion rotation);
  static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

  Mat4 operator*(const Mat4& o) const;
  Vec4f operator*(Vec4f v) const;
  host::Vec3 MultiplyPoint(host::Vec3 p) const;  // with the w divide
  // The upper 3 x 3's determinant: negative when the matrix mirrors (turns faces inside out).
  float Determinant3() const;
};

}  // namespace vexa::frontend
