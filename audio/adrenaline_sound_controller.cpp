/*
 * Bends the sound mix while adrenaline runs: volume and pitch sink and the reverb send changes
 * over a transition, hold, and travel back on deactivation. Activation and Deactivation play clips
 * and set the state; Update then moves the three values frame by frame on unscaled time and passes
 * them on through Apply. When the volume is back at 0 the state returns to normal and Release
 * gives up the mixer overrides.
 */
#include "audio/adrenaline_sound_controller.h"

#include <algorithm>

#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "host/audio_mixer.h"
#include "host/engine.h"

namespace vexa {

namespace {
constexpr const char* kMenuVolume = "MenuSoundsVolume";
constexpr const char* kGameVolume = "GameSoundsVolume";
constexpr const char* kReverbSend = "SoundGroup1SendReverb";
}  // namespace

// The transition lasts as long as the activation clip, but no less than the minimum, which also
// covers a clip of length 0. Update divides by this value.
void AdrenalineSoundController::Start() { transitionTime_ = std::max(kMinTransitionTime, activationAudioClip.length); }

void AdrenalineSoundController::Activation() {
  PlayClip(activationAudioClip);
  state_ = State::StateActivation;
  StartRoutine(PlayAdrenalineAfter(transitionTime_));
}

host::Routine AdrenalineSoundController::PlayAdrenalineAfter(float seconds) {
  co_await host::WaitRealtime(seconds);
  PlayAdrenaline();
}

void AdrenalineSoundController::PlayAdrenaline() {
  // The delayed routine may wake after Deactivation has been called; the state check then keeps
  // the adrenaline clip from starting over the deactivation.
  if (state_ == State::StateActivation || state_ == State::StateActivated) PlayClip(adrenalineAudioClip, 1.0f, true);
}

void AdrenalineSoundController::Deactivation() {
  if (state_ == State::StateNormal) return;
  StopClip(adrenalineAudioClip);
  PlayClip(deactivationAudioClip);
  state_ = State::StateDeactivation;
}

void AdrenalineSoundController::Update() {
  const float dt = host::Engine::Current().time().unscaledDeltaTime();
  const float t = transitionTime_;
  // Spreads the way from -80 to the adrenaline level over the transition: for a level of -20, t =
  // 2 and dt = 0.5 the step is 60 * 0.5 / 2 = 15.
  const float reverbStep = (adrenalineReverbLevel + 80.0f) * dt / t;
  switch (state_) {
    case State::StateActivation:
      volume_ -= adrenalineDeltaVolume * dt / t;
      // The volume alone decides when the transition is over. With a delta of 10 and t = 2, a
      // frame of 0.5 s takes off 2.5, so the fourth such frame reaches -10.
      if (volume_ <= -adrenalineDeltaVolume) {
        volume_ = -adrenalineDeltaVolume;
        state_ = State::StateActivated;
        PlayAdrenaline();
      }
      pitch_ = std::clamp(pitch_ - adrenalineDeltaPitch * dt / t, 1.0f - adrenalineDeltaPitch, 1.0f);
      reverb_ += reverbStep;
      break;
    case State::StateDeactivation:
      volume_ += adrenalineDeltaVolume * dt / t;
      pitch_ = std::clamp(pitch_ + adrenalineDeltaPitch * dt / t, 0.0f, 1.0f);
      reverb_ -= reverbStep;
      // Deactivating halfway starts from the current values, so the way back is shorter too. Pitch
      // and reverb need not have arrived exactly by now, as Release sets them.
      if (volume_ >= 0.0f) {
        volume_ = 0.0f;
        state_ = State::StateNormal;
      }
      break;
    case State::StateActivated:
      // The values hold; sounds started meanwhile take the lowered pitch too.
      if (SoundManager* manager = SoundManager::TryInstance()) {
        for (SoundCategory category : {SoundCategory::Menu, SoundCategory::Player, SoundCategory::Weapon})
          manager->SetPitch(pitch_, category);
      }
      // Skips Apply, because the frame that entered this state already left the switch by `break`
      // and sent the final values.
      return;
    case State::StateNormal:
      return;
  }
  reverb_ = std::clamp(reverb_, -80.0f, 0.0f);
  Apply();
  // Runs once per return to normal: from the next frame on, the StateNormal case returns before
  // reaching this line. It has to follow Apply, which would otherwise set the cleared mixer values
  // again.
  if (state_ == State::StateNormal) Release();
}

void AdrenalineSoundController::Apply() {
  SoundManager* manager = SoundManager::TryInstance();
  if (manager == nullptr) return;
  if (host::AudioMixer* mixer = manager->audioMixer.get()) {
    mixer->SetFloat(kMenuVolume, volume_);
    mixer->SetFloat(kGameVolume, volume_);
    mixer->SetFloat(kReverbSend, reverb_);
  }
  for (SoundCategory category : {SoundCategory::Menu, SoundCategory::Player, SoundCategory::Weapon})
    manager->SetPitch(pitch_, category);
  manager->musicController().SetGameMusicPitch(pitch_);
}

void AdrenalineSoundController::Release() {
  // Back at normal the values are those of no adrenaline: pitch 1 and the mix the snapshots set.
  pitch_ = 1.0f;
  // Pitch and reverb are reset before the manager is looked up, so the next activation starts from
  // the right values even when there is no manager.
  reverb_ = -80.0f;
  SoundManager* manager = SoundManager::TryInstance();
  if (manager == nullptr) return;
  for (SoundCategory category : {SoundCategory::Menu, SoundCategory::Player, SoundCategory::Weapon})
    manager->SetPitch(1.0f, category);
  manager->musicController().SetGameMusicPitch(1.0f);
  if (host::AudioMixer* mixer = manager->audioMixer.get()) {
    mixer->SetFloat(kReverbSend, -80.0f);
    mixer->ClearFloat(kMenuVolume);
    mixer->ClearFloat(kGameVolume);
    mixer->ClearFloat(kReverbSend);
  }
}

}  // namespace vexa
