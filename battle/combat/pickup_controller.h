// What the pickups a kill drops (the experience sphere and the token coin) share: they are pure
// visuals, since the reward is booked at the kill. Each bounces for `pingPongDuration` of real time,
// then leaves its own way; while the battle is held (dialogue, tutorial, pause) or over, it waits.
#pragma once

#include "host/behaviour.h"
#include "host/required.h"

namespace vexa {

class LevelPlayManager;
class PlayerController;
class SoundManager;

class PickupController : public host::Behaviour {
 public:
  float movementSpeed = 10.0f;
  float pingPongDuration = 2.0f;

  void Start() override;
  void Update() final;

  bool bouncing() const { return pingPong_; }

 protected:
  // One frame of leaving after the bounce, `dt` in real time.
  virtual void Leave(float dt) = 0;
  // The hero's remark on a pickup: one roll in ten comes true, at most twice a stage (`played`
  // counts them in the level flow).
  static bool RollRemark(int& played);

  host::Required<LevelPlayManager> flow_;
  host::Required<PlayerController> hero_;
  host::Required<SoundManager> sound_;

 private:
  bool pingPong_ = true;
  float pingPongTime_ = 0.0f;
};

}  // namespace vexa
