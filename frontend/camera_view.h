// What the scene renderer needs of a camera: where it is, which way it looks and its projection,
// as matrices for the shaders and a projection of world points to screen pixels (origin
// bottom-left, like the host's world-to-screen) for billboards, labels and tests.
#pragma once

#include <cstdint>
#include <optional>

#include "frontend/gl_context.h"
#include "frontend/mat4.h"
#include "host/quaternion.h"
#include "host/vec3.h"

namespace vexa::frontend {

struct ScreenPoint {
  float x = 0, y = 0;  // pixels, origin bottom-left
  float depth = 0;     // GL depth in [-1, 1]
  float w = 0;         // distance along the view axis
};

struct CameraView {
  host::Vec3 eye;
  host::Quaternion rotation;
  Mat4 view, projection, viewProjection;
  PixelSize size;
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // the layers this camera draws

  bool Draws(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }

  static CameraView Perspective(host::Vec3 eye, host::Quaternion rotation, float verticalFovDegrees, float nearPlane,
                                float farPlane, PixelSize size);
  // Absent when the point is behind the near plane.
  std::optional<ScreenPoint> Project(host::Vec3 world) const;
  // Pixels covered by a length of `worldSize` at view distance `w`.
  float PixelsPerUnitAt(float w) const;
};

}  // namespace vexa::frontend
