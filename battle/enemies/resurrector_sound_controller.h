// The resurrector's own sound: the sideways dodge between its volleys.
#pragma once

#include "battle/enemies/boss_base_sound_controller.h"

namespace vexa {

class ResurrectorSoundController : public BossBaseSoundController {
 public:
  host::ClipHandle attackMoveAudioClip;

  void AttackMove() { PlayClip(attackMoveAudioClip); }
};

}  // namespace vexa
