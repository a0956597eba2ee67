/*
 * Gives a thrown grenade a freezing landing in place of plain damage. Land plays the effects,
 * freezes the enemies around the spot through the universe and raises a flag; AfterLanding then
 * counts real time until the effect stops and the object is switched off.
 */
#include "battle/combat/emp_grenade_controller.h"

#include "audio/emp_grenade_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "fx/camera_controller.h"
#include "fx/fan_animation.h"
#include "fx/level_lamps_controller.h"
#include "host/game_object.h"
#include "host/particle_effect.h"

namespace vexa {

GrenadeSoundController* EMPGrenadeController::SoundPlayer() const {
  SoundManager* sound = SoundManager::TryInstance();
  return sound ? &sound->empGrenadeSoundController() : nullptr;
}


void EMPGrenadeController::Start() {
  // The base Start goes first, so the radius set below is the one that stands.
  GrenadeController::Start();
  const EMPGrenadesGameData& record = GameData::Instance().gameObjects().EMPGrenades();
  stopTime = record.StopTime();
  radius = record.EMPFieldSpread();
  IgnoreBarrier();
  // A grenade already in flight or holding its field must stay active, or its flight or countdown
  // would be cut short.
  if (!flying() && !isFrozen_) gameObject().SetActive(false);
}

bool EMPGrenadeController::Land() {
  const host::Vec3 at = transform().position();
  PlayAt(EffectExplosion, at);
  PlayAt(empEffect, at);
  isFrozen_ = true;
  // The count restarts with each landing, so the effect gets its full stopTime.
  duration_ = 0.0f;
  universe_->FreezeEnemies(radius, damageRatio, PlayerDamageType::abilityempgrenade, at, stopTime);
  if (universe_->mainCameraController) universe_->mainCameraController->Shake(0.2f, 0.4f, 3);
  // The lamps and the fan are scenery: a field built without them plays the same battle.
  if (LevelLampsController* lamps = LevelLampsController::TryInstance()) lamps->HellMode(stopTime - 1.0f);
  if (FanAnimation* fan = FanAnimation::TryInstance()) fan->HellMode(100.0f, 0.5f);
  if (GrenadeSoundController* sound = SoundPlayer()) sound->ShotExplosion();
  return true;
}

void EMPGrenadeController::AfterLanding(float realDt) {
  if (!isFrozen_) return;
  duration_ += realDt;
  if (duration_ < stopTime) return;
  if (empEffect) {
    if (auto* particles = empEffect->GetComponentInChildren<host::ParticleEffect>(true)) particles->Stop();
  }
  duration_ = 0.0f;
  isFrozen_ = false;
  // Switched off only now, since the object has to stay active for the count to run.
  gameObject().SetActive(false);
}

}  // namespace vexa
