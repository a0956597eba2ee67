/*
 * Supplies what sets the explosion kind apart: damage and radius from the game data, and a landing
 * that plays the effect, splashes damage at that point, shakes the camera and plays the blast.
 */
#include "battle/combat/explosion_grenade_controller.h"

#include "audio/explosion_grenade_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "fx/camera_controller.h"
#include "host/game_object.h"

namespace vexa {

GrenadeSoundController* ExplosionGrenadeController::SoundPlayer() const {
  SoundManager* sound = SoundManager::TryInstance();
  return sound ? &sound->explosionGrenadeSoundController() : nullptr;
}


void ExplosionGrenadeController::Start() {
  GrenadeController::Start();
  const ExplosionGrenadesGameData& record = GameData::Instance().gameObjects().ExplosionGrenades();
  damage = record.Damage();
  radius = record.DamageRadius();
  IgnoreBarrier();
  // ThrowGrenade sets flying before it activates the object, so a Start that runs after a throw
  // must not hide the grenade in mid-flight.
  if (!flying()) gameObject().SetActive(false);
}

bool ExplosionGrenadeController::Land() {
  const host::Vec3 at = transform().position();
  PlayAt(EffectExplosion, at);
  universe_->SplashDamageForEnemy(radius, damage, PlayerDamageType::abilitygrenade, at, false);
  if (universe_->mainCameraController) universe_->mainCameraController->Shake(0.2f, 0.6f, 3);
  if (GrenadeSoundController* sound = SoundPlayer()) sound->ShotExplosion();
  // False makes the base Update hide the grenade in this same frame.
  return false;
}

}  // namespace vexa
