// The main camera's effects: the stage-start move (the clip "StartCameraAnimation" of the camera's
// clip player, whose length paces the level's opening), shakes and idle bobbing. The shake and the
// bobbing are still silent shapes: their bodies are in camera_controller.cpp.
#pragma once

#include <cstdint>

#include "host/behaviour.h"
#include "host/vec3.h"

namespace vexa {

class CameraController : public host::Behaviour {
 public:
  enum ShakeOptions : int32_t { ShakeTransitionNone = 0, ShakeTransitionIn = 1, ShakeTransitionOut = 2 };
  static constexpr const char* kStartClip = "StartCameraAnimation";

  float shakeAmount = 0.5f;
  bool bounceMovement = false;
  float bounceTime = 1.0f;
  host::Vec3 movementDelta;

  void Shake(float amount, float duration, int options);
  // Plays the start clip; nothing happens when the camera has no clip player or no such clip.
  void LevelStartAnimation();
  // The start clip's length in seconds; 0 without one.
  float GetStartAnimationDuration() const;
};

}  // namespace vexa
