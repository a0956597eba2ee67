// The main camera's effects: the stage-start move (the clip "StartCameraAnimation" of the camera's
// clip player, whose length paces the level's opening), shakes and idle bobbing. A shake's length
// is counted in fixed physics steps, so it lasts as many frames whatever the frame time, and the
// camera always comes back to where it rested before the first of overlapping shakes.
#pragma once

#include <cstdint>
#include <functional>

#include "host/behaviour.h"
#include "host/random.h"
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
  // Where the start clip begins, relative to the rest position: the camera eases from there to
  // rest over the clip's length. Zero keeps it still.
  host::Vec3 startAnimationOffset;
  // While this answers true (the battle paused or over) a shake holds still; unset, it never holds.
  std::function<bool()> isHeld;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Shakes the camera around its rest position for `duration` seconds (counted in physics steps).
  // A shake that replaces a running one keeps the running one's rest position.
  void Shake(float amount, float duration, int options);
  // Plays the start clip; nothing happens when the camera has no clip player or no such clip.
  void LevelStartAnimation();
  // The start clip's length in seconds; 0 without one.
  float GetStartAnimationDuration() const;

  bool isShaking() const { return shake_; }
  // Where the camera returns when the shake ends.
  host::Vec3 restPosition() const { return initialPos_; }
  // The strength of a shake with `remaining` of its `duration` left: 0 at either end of a transition,
  // 1 in the middle and wherever no transition is asked for.
  static float Envelope(float remaining, float duration, int options);

 private:
  void TakeRest();

  float shakeTime_ = 0.0f;
  float shakeTime2_ = 0.0f;
  host::Vec3 initialPos_;
  bool shake_ = false;
  int shakeOptions_ = ShakeTransitionNone;
  host::Vec3 startMovementPos_;
  bool restTaken_ = false;
  bool startMoving_ = false;  // the start move is under way and must end exactly at rest
  host::Random rnd_;
};

}  // namespace vexa
