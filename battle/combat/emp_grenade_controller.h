// The EMP grenade: where it lands it freezes and weakens the enemies within its spread, and its field
// stays shown for the stop time.
#pragma once

#include "battle/combat/grenade_controller.h"

namespace vexa {

class EMPGrenadeController : public GrenadeController {
 public:
  float stopTime = 0.0f;
  host::Ref<host::GameObject> empEffect;
  float damageRatio = 0.4f;

  void Start() override;

  bool isFrozen() const { return isFrozen_; }

 protected:
  GrenadeSoundController* SoundPlayer() const override;
  bool Land() override;
  void AfterLanding(float realDt) override;

 private:
  bool isFrozen_ = false;
  float duration_ = 0.0f;
};

}  // namespace vexa
