// The main camera's effects: the stage-start move (the clip "StartCameraAnimation" of the camera's
// clip player, whose length paces the level's opening), shakes and idle bobbing. A shake's length
// is counted in fixed physics steps, so it lasts as many frames whatever the frame time, and the
// camera always comes back to where it rested before the first of overlapping shakes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/behaviour.h"
#include "host/random.h"
#include "host/ref.h"
#include "host/tween.h"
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
  // A position shake run as a tween (the bosses' own: vibrato, randomness, an optional fade-out). It
  // moves an offset that the camera adds to its place instead of the camera itself, so it never
  // fights a running shake for the camera's position, and once no such tween is alive (ended, or
  // killed with the boss that made it) the camera is back at rest.
  host::Tween ShakeTween(float duration, host::Vec3 strength, int vibrato, float randomness, bool fadeOut);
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
  // The offset of the tween shakes now; zero (and reset) once none is alive.
  host::Vec3 TweenShakeOffset();

  float shakeTime_ = 0.0f;
  float shakeTime2_ = 0.0f;
  host::Vec3 initialPos_;
  bool shake_ = false;
  int shakeOptions_ = ShakeTransitionNone;
  host::Vec3 startMovementPos_;
  bool restTaken_ = false;
  bool startMoving_ = false;  // the start move is under way and must end exactly at rest
  host::Random rnd_;
  // The tween shakes move this object's local position; the camera adds it to its own.
  host::Ref<host::GameObject> tweenShakeOffset_;
  std::vector<host::Tween> tweenShakes_;
  host::Vec3 appliedOffset_;  // the tween shakes' offset in the camera's position now
};

}  // namespace vexa
