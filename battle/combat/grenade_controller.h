// A thrown grenade, on the grenade object itself: it leaves the hero's right hand, flies an arc of
// height 4 that lands exactly 1 s of real time later, and then does its kind's work (an explosion, or
// an EMP freeze held for its stop time). Hidden while not in use.
#pragma once

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/required.h"
#include "host/vec3.h"

namespace vexa {

class GrenadeSoundController;
class LevelPlayManager;
class PlayerController;
class UniverseManager;

class GrenadeController : public host::Behaviour {
 public:
  host::Ref<host::GameObject> grenade;
  float damage = 0.0f;
  float radius = 0.0f;
  host::Ref<host::GameObject> EffectExplosion;

  // A kind that has its own Start calls this one first.
  void Start() override;
  void Update() override;

  void OnSelect();
  void ThrowGrenade(host::Vec3 targetPos);

  bool flying() const { return flying_; }
  float flightTime() const { return time; }

 protected:
  // The kind's sound player (select, throw, explosion); none without a sound manager.
  virtual GrenadeSoundController* SoundPlayer() const = 0;
  // The grenade reached its target (snapped onto it). Answers whether it stays shown.
  virtual bool Land() = 0;
  // Each frame while it stays shown after landing.
  virtual void AfterLanding(float /*realDt*/) {}
  // The collider ignores the barrier's, so the barrier never stops a throw.
  void IgnoreBarrier();
  void PlayAt(const host::Ref<host::GameObject>& effect, host::Vec3 at);

  host::Vec3 targetPosition;
  host::Vec3 startPosition;
  float time = 0.0f;
  host::Required<LevelPlayManager> flow_;
  host::Required<PlayerController> hero_;
  host::Required<UniverseManager> universe_;

 private:
  bool flying_ = false;
};

}  // namespace vexa
