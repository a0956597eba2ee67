// The barrier's sounds: enemies striking it (a random clip at a jittered pitch and pan), and its
// fall when a stage is lost.
#pragma once

#include <vector>

#include "audio/sound_controller_base.h"

namespace vexa {

class BarrierSoundController : public SoundControllerBase {
 public:
  std::vector<host::ClipHandle> enemyHitBarrierAudioClips;
  host::ClipHandle barrierFallAudioClip;
  float minHitBarrierPitch = 0.8f;
  float maxHitBarrierPitch = 1.2f;
  float maxHitBarrierStereoPan = 0.0f;

  void Start() override;
  void EnemyHitBarrier();
  void BarrierFall();

 private:
  host::Random rng_{1, 0xa54ff53a5f1d36f1ULL};
};

}  // namespace vexa
