/*
 * Runs a timed slow-motion state: entering it sets the game clock's scale, starts a sound and
 * pulses a screen vignette, and leaving it undoes all three. EnableAdrenalin begins it, Update
 * counts real seconds and hands over to DisableAdrenalin at the end. The state field is the shared
 * switch: DamageFactor, Update, OnDestroy and the clean-up all read it to tell whether the effect
 * runs.
 */
#include "battle/combat/adrenalin_manager.h"

#include <algorithm>

#include "audio/adrenaline_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/level/hero_speech.h"
#include "battle/level/level_play_manager.h"
#include "config/game_data.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/post_process_volume.h"

namespace vexa {

namespace {

float Perk(ProfilePerkKeys key) { return GameData::Instance().perks().GetPerkValueByKey(key); }

}  // namespace

// Looks the volume up on the main camera while none is cached. The result can be null, so callers
// check it.
host::PostProcessVolume* AdrenalinManager::Volume() {
  if (!ppVolume_) {
    if (host::Camera* camera = host::Camera::main()) ppVolume_ = camera->gameObject().GetComponent<host::PostProcessVolume>();
  }
  return ppVolume_.get();
}

void AdrenalinManager::Start() {
  flow_.Resolve(*this);
  Volume();
  adrenalinState = AdrenalinState::idle;
}

// The perk is read at the time of the call, so a boost of 0.5 gives 1.5 while the state is active
// and 1 otherwise.
float AdrenalinManager::DamageFactor() const {
  return adrenalinState == AdrenalinState::adrenalin ? 1.0f + Perk(ProfilePerkKeys::AdrenalineDamageBoostPerkKey) : 1.0f;
}

// A perk of 0.25 gives 0.75 x 0.8 = 0.6. The floor takes over once the perk passes 0.9375.
float AdrenalinManager::SlowMotionScale() {
  // A perk of 1 or more would stop the clock for good; the battle always moves a little.
  return std::max(0.05f, (1.0f - Perk(ProfilePerkKeys::AdrenalineTimeSlowDownBoostPerkKey)) * 0.8f);
}

void AdrenalinManager::EnableAdrenalin(float duration) {
  // A call during a running effect replaces the duration but keeps the elapsed time: 5 s set after
  // 3 s ends it 2 s later.
  adrenalinDuration = duration;
  if (adrenalinState == AdrenalinState::adrenalin) return;
  adrenalinTime = 0.0f;
  HeroSpeech::Say(Remark::AdrenalineMode);
  if (SoundManager* sound = SoundManager::TryInstance()) sound->adrenalineSoundController().Activation();
  host::Engine& engine = host::Engine::Current();
  engine.time().SetTimeScale(SlowMotionScale());
  // Set before the volume check, so without a volume the slow motion, the damage boost and the
  // timer still work.
  adrenalinState = AdrenalinState::adrenalin;
  host::PostProcessVolume* volume = Volume();
  if (volume == nullptr) return;
  if (!ppProfile) ppProfile = host::PostProcessProfile::Create("Adrenaline");
  volume->SetProfile(ppProfile);
  volume->SetEnabled(true);
  ppProfile->vignette.enabled = true;
  ppProfile->vignette.intensity = 0.5f;
  // The lambdas hold a bare pointer, so ppProfile must keep the profile alive while the pulse
  // runs.
  host::PostProcessProfile* profile = ppProfile.get();
  auto get = [profile] { return profile->vignette.intensity; };
  auto set = [profile](float v) { profile->vignette.intensity = v; };
  host::TweenManager& tweens = engine.tweens();
  host::Sequence pulse = tweens.CreateSequence();
  pulse.Append(tweens.To(get, set, 0.6f, 0.25f)).Append(tweens.To(get, set, 0.5f, 0.25f)).AppendInterval(0.4f);
  pulse.SetLoops(-1);
  pulse.SetLink(*this);
  animationTween_ = pulse;
}

void AdrenalinManager::Update() {
  if (adrenalinState != AdrenalinState::adrenalin) return;
  if (flow_->currentState == LevelPlayState::noupdate) return;
  // Unscaled time keeps the slow motion from stretching its own duration.
  adrenalinTime += host::Engine::Current().time().unscaledDeltaTime();
  if (adrenalinTime >= adrenalinDuration || flow_->currentState == LevelPlayState::gameover) {
    DisableAdrenalin();
  }
}

void AdrenalinManager::OnDestroy() {
  if (adrenalinState != AdrenalinState::adrenalin) return;
  if (SoundManager* sound = SoundManager::TryInstance()) sound->adrenalineSoundController().Deactivation();
}

void AdrenalinManager::DisableAdrenalin() {
  // The clock always comes back to normal speed, also when adrenaline never ran.
  host::Engine::Current().time().SetTimeScale(1.0f);
  if (adrenalinState != AdrenalinState::adrenalin) return;
  animationTween_.Kill();
  if (SoundManager* sound = SoundManager::TryInstance()) sound->adrenalineSoundController().Deactivation();
  // A volume that now carries another profile is left as it is.
  if (host::PostProcessVolume* volume = Volume(); volume != nullptr && ppProfile && volume->HasProfile(ppProfile)) {
    ppProfile->vignette.enabled = false;
    volume->SetEnabled(false);
  }
  adrenalinState = AdrenalinState::idle;
}

}  // namespace vexa
