/*
 * Releases a field at a point that freezes enemies within a radius and plays an effect for as
 * long. StartEnergyField does all the work on the enemies at once through the universe; Update
 * only times this object's own flag and effect, and stops them at the end.
 */
#include "battle/combat/emp_field_controller.h"

#include "audio/emp_field_ability_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "fx/camera_controller.h"
#include "fx/fan_animation.h"
#include "fx/level_lamps_controller.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/particle_effect.h"

namespace vexa {

void EMPFieldController::Start() {
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  // The radius and the duration come from this record, so Start has to run before a field is
  // released.
  const EMPFieldGameData& record = GameData::Instance().gameObjects().EMPField();
  fieldRadius_ = record.AreaRadius();
  effectDuration = record.EffectDuration();
  energyConsumption = record.EnergyConsumption();
}

void EMPFieldController::StartEnergyField(host::Vec3 target) {
  fieldTargetPosition_ = target;
  if (empEffect) {
    empEffect->transform().SetPosition(target);
    if (auto* effect = empEffect->GetComponentInChildren<host::ParticleEffect>(true)) effect->Play();
  }
  isFrozen_ = true;
  // A release during a running field starts the count again, so the effect lasts a full duration
  // from the latest one.
  duration_ = 0.0f;
  universe_->FreezeEnemies(fieldRadius_, damageRatio, PlayerDamageType::abilityempfield, target, effectDuration);
  if (universe_->mainCameraController) universe_->mainCameraController->Shake(0.15f, 0.4f, 3);
  // The lamps and the fan are scenery: a field built without them plays the same battle.
  if (LevelLampsController* lamps = LevelLampsController::TryInstance()) lamps->HellMode(effectDuration - 1.0f);
  if (FanAnimation* fan = FanAnimation::TryInstance()) fan->HellMode(100.0f, 0.5f);
  if (SoundManager* sound = SoundManager::TryInstance()) sound->empFieldAbilitySoundController().Launch();
}

void EMPFieldController::Update() {
  if (!isFrozen_) return;
  // The effect's count stands still in this state.
  if (flow_->currentState == LevelPlayState::noupdate) return;
  // Unscaled time keeps slow motion from prolonging the effect.
  duration_ += host::Engine::Current().time().unscaledDeltaTime();
  if (duration_ < effectDuration) return;
  if (empEffect) {
    if (auto* effect = empEffect->GetComponentInChildren<host::ParticleEffect>(true)) effect->Stop();
  }
  duration_ = 0.0f;
  isFrozen_ = false;
}

}  // namespace vexa
