// A rocket in flight, for the hero's launcher and the enemies' rocket shooters. Shape only: the
// enemies' weapon hands it its target; the flight and the explosion come with the weapons code.
#pragma once

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/vec3.h"

namespace vexa {

class EnemyWeaponController;
class WeaponController;

class RocketAmmoController : public host::Behaviour {
 public:
  host::Ref<WeaponController> wpc;
  host::Ref<EnemyWeaponController> ewpc;
  bool isEnemy = false;

  void FlyTo(host::Vec3 /*point*/) {}
};

}  // namespace vexa
