// The sounds every boss makes: idling, walking, its shot and its destruction. It sits on the boss and
// plays in the boss category; a clip left unset is skipped.
#pragma once

#include "audio/sound_controller_base.h"
#include "host/resources.h"

namespace vexa {

class BossBaseSoundController : public SoundControllerBase {
 public:
  host::ClipHandle idleAudioClip;
  host::ClipHandle walkAudioClip;
  host::ClipHandle shootingAudioClip;
  host::ClipHandle destructionAudioClip;

  BossBaseSoundController() { soundCategory = SoundCategory::Boss; }

  void Idle() { PlayClip(idleAudioClip); }
  void Walk() { PlayClip(walkAudioClip); }
  void Shoot() { PlayClip(shootingAudioClip); }
  void Destruct() { PlayClip(destructionAudioClip); }
};

}  // namespace vexa
