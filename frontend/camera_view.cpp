/*
 * Builds a camera's view and projection matrices once, then uses them to turn world points into
 * pixels and lengths into pixel sizes.
 */
#include "frontend/camera_view.h"

#include <algorithm>

namespace vexa::frontend {

CameraView CameraView::Perspective(host::Vec3 eye, host::Quaternion rotation, float fov, float nearPlane,
                                   float farPlane, PixelSize size) {
  CameraView v;
  v.eye = eye;
  v.rotation = rotation;
  v.size = size;
  v.view = Mat4::View(eye, rotation);
  // A height of 0 would divide by zero, so the aspect falls back to 1; 720 by 1280 gives 0.5625.
  const float aspect = size.height > 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1.0f;
  v.projection = Mat4::Perspective(fov, aspect, std::max(nearPlane, 1e-3f), std::max(farPlane, nearPlane + 1e-2f));
  v.viewProjection = v.projection * v.view;
  return v;
}

std::optional<ScreenPoint> CameraView::Project(host::Vec3 p) const {
  const Vec4f c = viewProjection * Vec4f{p.x, p.y, p.z, 1};
  if (c.w <= 1e-4f) return std::nullopt;
  return ScreenPoint{(c.x / c.w * 0.5f + 0.5f) * size.width, (c.y / c.w * 0.5f + 0.5f) * size.height, c.z / c.w, c.w};
}

// With a projection entry of 1, a height of 1280 and w 10, one unit covers 64 pixels.
float CameraView::PixelsPerUnitAt(float w) const {
  if (w <= 1e-4f) return 0;
  return projection.at(1, 1) * 0.5f * static_cast<float>(size.height) / w;
}

}  // namespace vexa::frontend
