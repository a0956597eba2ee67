// Adrenaline's sound: its activation, a heartbeat loop while it lasts, and its end. Over the
// activation clip's length the menu and game groups sink, the pitch of the hero's, the weapons' and
// the menu sounds and of the stage music drops, and the reverb send rises; on deactivation all of it
// returns at the same rate, turning around from wherever the ramp had got to.
#pragma once

#include <cstdint>

#include "audio/sound_controller_base.h"
#include "host/routine.h"

namespace vexa {

class AdrenalineSoundController : public SoundControllerBase {
 public:
  enum class State : int32_t { StateNormal = 0, StateActivation = 1, StateActivated = 2, StateDeactivation = 3 };

  host::ClipHandle activationAudioClip;
  host::ClipHandle adrenalineAudioClip;  // the loop
  host::ClipHandle deactivationAudioClip;
  float adrenalineDeltaVolume = 0.0f;   // decibels the menu and game groups are lowered by
  float adrenalineDeltaPitch = 0.0f;    // how far the pitch is lowered
  float adrenalineReverbLevel = -80.0f;  // decibels of reverb send reached

  // A ramp is never shorter than this, so an activation clip that is missing or empty never
  // divides by zero: the change is then all but instant.
  static constexpr float kMinTransitionTime = 0.05f;

  void Start() override;
  void Update() override;

  void Activation();
  void Deactivation();
  void PlayAdrenaline();

  State AdrenalineState() const { return state_; }
  float volume() const { return volume_; }
  float pitch() const { return pitch_; }
  float reverb() const { return reverb_; }
  float adrenalineTransitionTime() const { return transitionTime_; }

 private:
  host::Routine PlayAdrenalineAfter(float seconds);
  void Apply();
  // Hands the mixer's parameters back to the snapshots once everything is back to normal.
  void Release();

  float transitionTime_ = kMinTransitionTime;
  State state_ = State::StateNormal;
  float volume_ = 0.0f;
  float pitch_ = 1.0f;
  float reverb_ = -80.0f;
};

}  // namespace vexa
