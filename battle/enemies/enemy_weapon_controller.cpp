/*
 * Fires an enemy's weapon at the barrier. Fire plays the sound for the weapon class and hands over
 * to ProjectileStep, which takes one of two paths: a rocket is placed at the weapon and launched,
 * while other weapons damage the barrier at once and show their flash and sparks. Start has to
 * resolve the sound and universe links before the first shot.
 */
#include "battle/enemies/enemy_weapon_controller.h"

#include "audio/enemy_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/combat/rocket_ammo_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/universe_manager.h"
#include "host/animator.h"
#include "host/game_object.h"

namespace vexa {

void EnemyWeaponController::Start() {
  sound_.Resolve(*this);
  universe_.Resolve(*this);
}

void EnemyWeaponController::Fire() {
  EnemySoundController& sounds = sound_->enemySoundController();
  switch (weaponClass) {
    case WeaponClass::rocket: sounds.RocketShot(); break;
    case WeaponClass::rifle: sounds.RifleShot(); break;
    default: sounds.GunShot(); break;
  }
  ProjectileStep();
}

void EnemyWeaponController::ProjectileStep() {
  shotsFired_ += 1;
  EnemyController* owner = enemy.get();
  if (owner != nullptr) {
    if (auto* animator = owner->animator()) animator->SetTrigger(kShotTrigger);
  }
  UniverseManager* universe = &*universe_;
  // Without a fence object, the universe's own x stands in for the barrier.
  const float fenceX = universe->fence ? universe->fence->transform().position().x : universe->transform().position().x;
  // This branch returns before DealDamage, so a launch by itself takes nothing from the barrier;
  // the rocket is given this weapon in ewpc.
  if (weaponClass == WeaponClass::rocket) {
    initialBulletPosition = transform().position();
    if (host::GameObject* rocket = currentBullet.get()) {
      rocket->transform().SetPosition(initialBulletPosition);
      rocket->SetActive(true);
      const host::Vec3 from = rocket->transform().position();
      if (auto* flight = rocket->GetComponent<RocketAmmoController>()) {
        flight->isEnemy = true;
        flight->ewpc = this;
        // Only x differs from the launch point, so the rocket keeps its height and depth.
        flight->FlyTo({fenceX, from.y, from.z});
      }
    }
    return;
  }
  if (currentBullet) {
    if (auto* tracer = currentBullet->GetComponentInChildren<host::ParticleEffect>(true)) tracer->Play();
  }
  universe->DealDamage(damage, transform().position());
  if (flashEffect) flashEffect->Play();
  if (owner != nullptr && owner->fenceShotEffect) {
    host::Transform& spark = owner->fenceShotEffect->transform();
    const host::Vec3 p = spark.position();
    spark.SetPosition({fenceX, p.y, p.z});
    if (auto* particles = owner->fenceShotEffect->GetComponentInChildren<host::ParticleEffect>(true)) particles->Play();
  }
}

// Hides the rocket and then puts it back where its last launch began; without a rocket nothing
// happens.
void EnemyWeaponController::ResetRocket() {
  if (host::GameObject* rocket = currentBullet.get()) {
    rocket->SetActive(false);
    rocket->transform().SetPosition(initialBulletPosition);
  }
}

}  // namespace vexa
