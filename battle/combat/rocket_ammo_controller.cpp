/*
 * Moves a rocket from its firing point to a fixed target and settles the damage on arrival. FlyTo
 * records the start, distance and time, and Update computes the position from these rather than
 * adding steps. Arrival branches on isEnemy: a hero rocket asks its WeaponController for the
 * damage, an enemy rocket reads it from its EnemyWeaponController.
 */
#include "battle/combat/rocket_ammo_controller.h"

#include <cmath>

#include "audio/enemy_sound_controller.h"
#include "audio/rocket_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/combat/weapon_controller.h"
#include "battle/enemies/enemy_weapon_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "fx/camera_controller.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/mathf.h"
#include "host/particle_effect.h"

namespace vexa {

namespace {

void Shake(UniverseManager& universe, float amount, float duration) {
  if (universe.mainCameraController) universe.mainCameraController->Shake(amount, duration, 3);
}

void PlayExplosionAt(UniverseManager& universe, host::Vec3 point) {
  if (!universe.rocketExplosion) return;
  universe.rocketExplosion->transform().SetPosition(point);
  if (auto* effect = universe.rocketExplosion->GetComponentInChildren<host::ParticleEffect>(true)) effect->Play();
}

}  // namespace

void RocketAmmoController::Start() {
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  sound_.Resolve(*this);
}

void RocketAmmoController::FlyTo(host::Vec3 point) {
  targetPoint_ = point;
  sourcePosition_ = transform().position();
  // A zero direction gives LookAt nothing to turn to, so the rocket keeps its rotation then.
  if (!host::Vec3::Approximately(point, sourcePosition_)) transform().LookAt(point);
  distance_ = host::Vec3::Distance(point, sourcePosition_);
  fireTime_ = host::Engine::Current().time().time();
  currentState_ = RocketState::flying;
}

void RocketAmmoController::Update() {
  if (currentState_ != RocketState::flying) return;
  if (flow_->currentState == LevelPlayState::noupdate) return;
  // With distance 20 and speed 10, one second gives t = 0.5 and the rocket arrives after two.
  const double elapsed = host::Engine::Current().time().time() - fireTime_;
  // A rocket fired at its own position arrives at once.
  const float t = distance_ > 0.0f && speed > 0.0f ? static_cast<float>(elapsed) * speed / distance_ : 1.0f;
  transform().SetPosition(host::Vec3::Lerp(sourcePosition_, targetPoint_, host::Mathf::Clamp01(t)));
  if (t < 1.0f) return;
  // Going idle first makes the explosion happen once per flight, since Update then leaves at its
  // first check until the next FlyTo.
  currentState_ = RocketState::idle;
  if (isEnemy) {
    EnemyRocketExplode();
    if (EnemyWeaponController* weapon = ewpc.get()) weapon->ResetRocket();
  } else {
    RocketExplode();
    host::GameObject::Destroy(gameObject());
  }
}

void RocketAmmoController::RocketExplode() {
  if (SoundManager* sound = SoundManager::TryInstance()) sound->rocketSoundController().ShotExplosion();
  UniverseManager* universe = &*universe_;
  Shake(*universe, 0.2f, 0.6f);
  PlayExplosionAt(*universe, targetPoint_);
  WeaponController* weapon = wpc.get();
  if (weapon == nullptr) return;
  // Damage and the critical roll are taken at impact, so a boost that ended during the flight no
  // longer counts.
  const float d = weapon->ShotDamage();
  // CalculateCriticalDmg returns its argument unchanged on a miss, so a difference marks a
  // critical hit.
  const float r = weapon->CalculateCriticalDmg(d);
  universe->SplashDamageForEnemy(weapon->damageRadius, r, PlayerDamageType::weapon, transform().position(),
                                 std::fabs(r - d) > host::Mathf::kEpsilon);
}

void RocketAmmoController::EnemyRocketExplode() {
  Shake(*universe_, 0.1f, 0.4f);
  sound_->enemySoundController().RocketExplosion();
  const EnemyWeaponController* weapon = ewpc.get();
  universe_->DealDamage(weapon ? weapon->damage : 0.0f, transform().position());
  PlayExplosionAt(*universe_, targetPoint_);
}

}  // namespace vexa
