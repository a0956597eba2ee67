// The barrier's shock guns: each zap at a jittered pitch.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class ShockGunsSoundController : public SoundControllerBase {
 public:
  host::ClipHandle shockGunsAttackAudioClip;
  float minHitEnemyPitch = 0.8f;
  float maxHitEnemyPitch = 1.2f;

  void Start() override;
  void ShockGunsAttack();

 private:
  host::Random rng_{1, 0x9b05688c2b3e6c1fULL};
};

}  // namespace vexa
