// A perspective camera: vertical field of view, near and far planes, and the aspect of the
// display it draws to. It turns screen points (pixels, origin bottom-left) into world rays and
// world points into screen points. The main camera is the first active, enabled camera on an
// object tagged "MainCamera"; it is cached, and the cache reads absent once that camera is gone.
#pragma once

#include "host/behaviour.h"
#include "host/color.h"
#include "host/layer_mask.h"
#include "host/ray.h"
#include "host/vec2.h"
#include "host/vec3.h"

namespace vexa::host {

class Camera : public Behaviour {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // What the window clears to and which layers it draws; the game only sets them.
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  LayerMask cullingMask = LayerMask::Everything();
  // Cameras draw in ascending depth.
  float depth = 0.0f;

  // The main camera of the current engine, or nullptr.
  static Camera* main();

  // The display's size in pixels and its width over height.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // The ray from the near plane through the screen point (pixels, origin bottom-left; z ignored).
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }
  // Pixels (origin bottom-left) and, in z, the distance in front of the camera along its forward
  // axis. A point behind the camera has z <= 0 and its x, y mean nothing.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The inverse: a screen point at depth z (world units in front of the camera).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The camera's axes in world space (its object's).
  Vec3 forward() const;
  Vec3 up() const;
  Vec3 right() const;
};

}  // namespace vexa::host
