// The explosion grenade: where it lands it explodes, splashing every enemy within its radius.
#pragma once

#include "battle/combat/grenade_controller.h"

namespace vexa {

class ExplosionGrenadeController : public GrenadeController {
 public:
  void Start() override;

 protected:
  GrenadeSoundController* SoundPlayer() const override;
  bool Land() override;
};

}  // namespace vexa
