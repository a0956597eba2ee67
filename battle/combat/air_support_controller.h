// Air support: released at a ground point, an air unit drops onto it 1.8 s later (1.3 s for the call,
// 0.5 s for the launch) from where it waits, and its impact splashes the enemies around the point.
// The wait is a tween sequence, so a pause holds it and the stage's end discards it; a fall already
// under way runs on real time and also while the battle is paused, and ends with the stage.
#pragma once

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/tween.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa {

class LevelPlayManager;
class UniverseManager;

class AirSupportController : public host::Behaviour {
 public:
  static constexpr host::Vec3 airUnitStartPosition{10.0f, 10.0f, 0.0f};

  float energyConsumption = 0.0f;
  host::Ref<host::GameObject> splashEffect;
  host::Ref<host::GameObject> airUnit;
  host::Ref<host::GameObject> airSmoke;

  void Start() override;
  void Update() override;

  void StartSplashDamage(host::Vec3 targetPosition);
  void ResetAirUnit();
  void AbilityNotAvailable();

  bool isAirUnitFall() const { return isAirUnitFall_; }
  float damage() const { return damage_; }
  float damageRadius() const { return damageRadius_; }

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  void Launch();

  host::Vec3 damageTargetPosition_;
  float damage_ = 0.0f;
  float damageRadius_ = 0.0f;
  bool isAirUnitFall_ = false;
  host::Sequence launch_;
};

}  // namespace vexa
