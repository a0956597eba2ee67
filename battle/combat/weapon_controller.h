// One of the hero's three weapons, a component on each weapon object (the universe's weapon templates
// carry it beside the enemies' weapon component). Shape only: the fields and operations the level
// flow and the universe read; firing, clips and reloads come with the hero's combat code.
#pragma once

#include "battle/level/weapon_class.h"
#include "host/behaviour.h"

namespace vexa {

class WeaponController : public host::Behaviour {
 public:
  WeaponClass weaponClass = WeaponClass::gun;
  float damage = 0.0f;
  int bulletsInClip = -1;       // negative: unlimited
  int remainingAmmoStock = -1;  // negative: unlimited

  // Ends a rifle burst; the level flow calls it whenever the finger leaves the field.
  void CheckRifleFire() {}
};

}  // namespace vexa
