// The hero Jack: turns touches on the field into shots of the weapon in hand. Shape only: the
// operations the level flow and the universe call (pause, game over, the touch ray); aiming and
// shooting come with the hero's combat code.
#pragma once

#include <string_view>

#include "host/ref.h"
#include "host/singleton.h"
#include "host/transform.h"

namespace vexa {

class WeaponController;

class PlayerController : public host::Singleton<PlayerController> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.PlayerController";

  host::Ref<WeaponController> currentWeapon;
  host::Ref<host::Transform> rightHand;
  host::Ref<host::Transform> leftHand;
  host::Ref<host::GameObject> gunBullet;
  host::Ref<host::GameObject> rifleBullet;
  host::Ref<host::GameObject> rocketBullet;
  host::Ref<host::GameObject> experienceParticles;

  void Pause() {}
  void UnPause() {}
  void GameOver() {}
  // A touch on the field, as a ray from the main camera through the finger (origin, direction).
  void CheckHitForRay(host::Vec3 /*origin*/, host::Vec3 /*direction*/) {}
};

}  // namespace vexa
