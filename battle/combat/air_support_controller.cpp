/*
 * Sends an air unit down onto a chosen point and applies splash damage where it lands.
 * StartSplashDamage stores the point and schedules Launch, which shows the unit and raises the
 * fall flag; Update then moves it until impact and lowers the flag. ResetAirUnit brings the unit
 * back to its hidden waiting place at the start, after an impact and when the stage ends in
 * mid-fall.
 */
#include "battle/combat/air_support_controller.h"

#include <cmath>

#include "audio/air_support_ability_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/level/hero_speech.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "fx/camera_controller.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/particle_effect.h"

namespace vexa {

namespace {

// Returns null for an unset object as well as for one without an effect, so callers need a single
// check.
host::ParticleEffect* EffectOf(const host::Ref<host::GameObject>& object) {
  return object ? object->GetComponentInChildren<host::ParticleEffect>(true) : nullptr;
}

}  // namespace

void AirSupportController::Start() {
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  ResetAirUnit();
  const AirSupportGameData& record = GameData::Instance().gameObjects().AirSupport();
  damageRadius_ = record.DamageArea();
  // Damage is cut to a whole number towards zero: 149.9 becomes 149.
  damage_ = std::trunc(record.Damage());
  energyConsumption = record.EnergyConsumption();
}

void AirSupportController::ResetAirUnit() {
  if (airUnit) {
    airUnit->SetActive(false);
    airUnit->transform().SetPosition(airUnitStartPosition);
  }
  if (host::ParticleEffect* smoke = EffectOf(airSmoke)) smoke->Stop();
  if (airSmoke) airSmoke->transform().SetPosition(airUnitStartPosition);
}

void AirSupportController::AbilityNotAvailable() {
  if (SoundManager* sound = SoundManager::TryInstance()) sound->airSupportAbilitySoundController().NotAvailable();
}

void AirSupportController::StartSplashDamage(host::Vec3 target) {
  HeroSpeech::Say(Remark::AirSupportAbilityRequest);
  damageTargetPosition_ = target;
  // A second call restarts the approach towards the new point.
  launch_.Kill();
  // On an inactive object nothing is scheduled, though the remark is spoken and the point is
  // stored by then.
  if (!gameObject().activeInHierarchy()) return;
  launch_ = host::Engine::Current().tweens().CreateSequence();
  launch_.AppendInterval(1.3f)
      .AppendCallback([] {
        if (SoundManager* sound = SoundManager::TryInstance()) sound->airSupportAbilitySoundController().Launch();
      })
      .AppendInterval(0.5f)
      .AppendCallback([this] { Launch(); });
  // Real time keeps adrenaline's slow motion from stretching the 1.8 s wait.
  launch_.SetRealTime();
  launch_.SetLink(*this);
}

void AirSupportController::Launch() {
  if (airUnit) airUnit->SetActive(true);
  if (host::ParticleEffect* smoke = EffectOf(airSmoke)) smoke->Play();
  isAirUnitFall_ = true;
}

void AirSupportController::Update() {
  if (!isAirUnitFall_ || !airUnit) return;
  if (flow_->currentState == LevelPlayState::gameover) {
    // The stage is over: the unit in the air never lands on the result screen.
    ResetAirUnit();
    isAirUnitFall_ = false;
    return;
  }
  const float dt = host::Engine::Current().time().unscaledDeltaTime();
  host::Transform& unit = airUnit->transform();
  // Moves 17 units per real second and cannot overshoot. Straight down from height 10 to a point
  // at height 0, impact comes after 9.2 / 17, about 0.54 s.
  unit.SetPosition(host::Vec3::MoveTowards(unit.position(), damageTargetPosition_, 17.0f * dt));
  if (airSmoke) airSmoke->transform().SetPosition(unit.position());
  unit.Rotate(host::Vec3{100.0f * dt, 0.0f, 150.0f * dt});
  // Height alone decides the impact. The path is a straight line to the point, so the unit nears
  // it sideways as it nears it in height.
  if (std::fabs(unit.position().y - damageTargetPosition_.y) > 0.8f) return;
  if (universe_->mainCameraController) universe_->mainCameraController->Shake(0.3f, 0.8f, 3);
  if (SoundManager* sound = SoundManager::TryInstance()) sound->airSupportAbilitySoundController().HitGround();
  ResetAirUnit();
  if (splashEffect) {
    splashEffect->transform().SetPosition(damageTargetPosition_);
    if (host::ParticleEffect* splash = EffectOf(splashEffect)) splash->Play();
  }
  // The damage is centred on the stored point, not on the unit, which stops up to 0.8 above it and
  // is already back at its waiting place.
  universe_->SplashDamageForEnemy(damageRadius_, damage_, PlayerDamageType::abilityairsupport, damageTargetPosition_,
                                  false);
  isAirUnitFall_ = false;
}

}  // namespace vexa
