// The weapon in a shooter's hand: each shot of a gun or a rifle hits the barrier at once, a rocket is
// sent flying at it. Weapon objects carry this beside the hero's weapon component; an enemy switches
// the hero's part off when it takes the weapon.
#pragma once

#include <vector>

#include "battle/level/weapon_class.h"
#include "host/behaviour.h"
#include "host/name_hash.h"
#include "host/particle_effect.h"
#include "host/ref.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa {

class SoundManager;
class UniverseManager;

class EnemyController;

class EnemyWeaponController : public host::Behaviour {
 public:
  static constexpr int kShotTrigger = host::NameHash("Shot");

  host::Ref<host::GameObject> currentBullet;
  float damage = 0.0f;
  WeaponClass weaponClass = WeaponClass::gun;
  host::Ref<host::ParticleEffect> flashEffect;
  std::vector<host::Ref<host::ParticleEffect>> rocketEffects;
  host::Ref<EnemyController> enemy;
  host::Vec3 initialBulletPosition;

  void Fire();
  void ResetRocket();

  int shotsFired() const { return shotsFired_; }

  void Start() override;

 private:
  host::Required<SoundManager> sound_;
  host::Required<UniverseManager> universe_;
  void ProjectileStep();
  int shotsFired_ = 0;
};

}  // namespace vexa
