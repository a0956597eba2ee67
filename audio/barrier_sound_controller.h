// The barrier's sounds: enemies striking it, and its fall when a stage is lost.
// Silent until its clips are wired: the operations' bodies are in barrier_sound_controller.cpp.
#pragma once

#include <vector>

#include "audio/sound_controller_base.h"

namespace vexa {

class BarrierSoundController : public SoundControllerBase {
 public:
  std::vector<host::ClipHandle> enemyHitBarrierAudioClips;
  host::ClipHandle barrierFallAudioClip;
  void EnemyHitBarrier();
  void BarrierFall();
};

}  // namespace vexa
