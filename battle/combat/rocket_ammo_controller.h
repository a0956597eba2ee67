// A rocket in flight, for the hero's launcher and the enemies' rocket shooters: it flies in a
// straight line at constant speed on game time (slow motion slows it) and explodes on arrival. A hero
// rocket splashes the enemies and is destroyed; an enemy rocket hits the barrier and is reused.
#pragma once

#include <cstdint>

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa {

class LevelPlayManager;
class UniverseManager;
class SoundManager;

class EnemyWeaponController;
class WeaponController;

enum class RocketState : int32_t { idle = 0, flying = 1 };

class RocketAmmoController : public host::Behaviour {
 public:
  host::Ref<WeaponController> wpc;
  host::Ref<EnemyWeaponController> ewpc;
  bool isEnemy = false;
  float speed = 10.0f;

  void Start() override;
  void Update() override;
  void FlyTo(host::Vec3 point);

  RocketState currentState() const { return currentState_; }
  host::Vec3 targetPoint() const { return targetPoint_; }

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  host::Required<SoundManager> sound_;
  void RocketExplode();
  void EnemyRocketExplode();

  host::Vec3 targetPoint_;
  host::Vec3 sourcePosition_;
  RocketState currentState_ = RocketState::idle;
  float distance_ = 0.0f;
  double fireTime_ = 0.0;
};

}  // namespace vexa
