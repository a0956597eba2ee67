// The EMP field: released at a ground point, it freezes and weakens the enemies in its circle; its
// effect plays for the field's duration (the freeze itself is timed by the universe).
#pragma once

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa {

class LevelPlayManager;
class UniverseManager;

class EMPFieldController : public host::Behaviour {
 public:
  float energyConsumption = 0.0f;
  float damageRatio = 0.3f;
  float effectDuration = 0.0f;
  host::Ref<host::GameObject> empEffect;

  void Start() override;
  void Update() override;

  void StartEnergyField(host::Vec3 targetPosition);

  bool isFrozen() const { return isFrozen_; }
  float fieldRadius() const { return fieldRadius_; }

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  host::Vec3 fieldTargetPosition_;
  float fieldRadius_ = 0.0f;
  bool isFrozen_ = false;
  float duration_ = 0.0f;
};

}  // namespace vexa
