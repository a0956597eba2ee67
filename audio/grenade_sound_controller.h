// A grenade's sounds: picked, thrown, exploding, and the refusal when none is left. The explosion
// and EMP grenades are the same with their own clips.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class GrenadeSoundController : public SoundControllerBase {
 public:
  host::ClipHandle selectAudioClip;
  host::ClipHandle throwAudioClip;
  host::ClipHandle shotExplosionAudioClip;
  host::ClipHandle abilityNotAvailableAudioClip;

  void Select() { PlayClip(selectAudioClip); }
  void Throw() { PlayClip(throwAudioClip); }
  void ShotExplosion() { PlayClip(shotExplosionAudioClip); }
  void NotAvailable() { PlayClip(abilityNotAvailableAudioClip); }
};

}  // namespace vexa
