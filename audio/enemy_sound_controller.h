// The enemies' sounds: their shots, rockets and the critical hits they take.
// Silent until its clips are wired: the operations' bodies are in enemy_sound_controller.cpp.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class EnemySoundController : public SoundControllerBase {
 public:
  void CriticalHit();
  void GunShot();
  void RifleShot();
  void RocketShot();
  void RocketExplosion();
};

}  // namespace vexa
