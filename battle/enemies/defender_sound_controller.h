// The defender's own sounds: its footfalls (one of several at random), the charge of the flash strike
// and its blow on the barrier.
#pragma once

#include <vector>

#include "battle/enemies/boss_base_sound_controller.h"
#include "host/random.h"

namespace vexa {

class DefenderSoundController : public BossBaseSoundController {
 public:
  std::vector<host::ClipHandle> defenderWalkAudioClips;
  host::ClipHandle flashForwardAudioClip;
  host::ClipHandle flashBarrierHitAudioClip;

  void DefenderWalk();
  void FlashForward() { PlayClip(flashForwardAudioClip); }
  void FlashBarrierHit() { PlayClip(flashBarrierHitAudioClip); }
};

}  // namespace vexa
