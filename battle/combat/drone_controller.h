// The barrier's supporting drone, on the drone object the universe shows from its stage on. It rests
// on its pad; when an enemy comes near the barrier it climbs to its firing position, turns to the
// enemy nearest the barrier and shoots it once per fire interval until its ammunition for the stage is
// spent; with nobody near for a while it flies home. A target that dies before the shot (or no target
// at all) sends it back to choosing.
#pragma once

#include <cstdint>
#include <vector>

#include "host/behaviour.h"
#include "host/particle_effect.h"
#include "host/quaternion.h"
#include "host/ref.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa {

class LevelPlayManager;
class UniverseManager;

enum class DroneState : int32_t {
  goingup = 0,
  down = 1,
  downtimeout = 2,
  normal = 3,
  timeout = 4,
  start = 5,
  goingdown = 6,
  readytofire = 7,
};

class DroneController : public host::Behaviour {
 public:
  static constexpr host::Vec3 kFiringPosition{2.85f, 2.67f, 2.36f};

  int ammoCapacity = 0;
  float radius = 0.0f;
  float damage = 0.0f;
  host::Ref<host::GameObject> flyer;
  host::Ref<host::ParticleEffect> droneShot;
  std::vector<host::Ref<host::ParticleEffect>> droneEngines;

  void Start() override;
  void Update() override;

  bool EnemyDetected() const;
  void FireAt(host::Vec3 target);
  void VisualUpdate();

  DroneState state() const { return curState_; }
  host::GameObject* target() const { return targetObj_.get(); }
  int shots() const { return shots_; }

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  float FrontDistance(const host::GameObject& enemy) const;
  bool InEnemyList(const host::GameObject* object) const;
  void SetEngines(bool on);
  void ChooseTarget(float dt);

  DroneState curState_ = DroneState::down;
  float fireTimeout_ = 1.0f;
  float currentTimeout_ = 1.0f;
  float currentGoingDownTimeout_ = 0.0f;
  float speed_ = 3.0f;
  float downTimeout_ = 2.0f;
  float currentDownTimeout_ = 0.0f;
  float minDist_ = 0.0f;
  host::Vec3 startPosition_;
  host::Vec3 startRotation_;
  host::Vec3 targetPosition_ = kFiringPosition;
  host::Quaternion enemyRotation_;
  float detectedRadius_ = 1.0f;
  host::Ref<host::GameObject> targetObj_;
  bool isFlying_ = false;
  int shots_ = 0;
};

}  // namespace vexa
