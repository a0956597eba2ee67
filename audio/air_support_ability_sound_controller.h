// Air support: the ability sounds, and each bomb's impact, one of its explosions at random.
#pragma once

#include <vector>

#include "audio/ability_sound_controller.h"

namespace vexa {

class AirSupportAbilitySoundController : public AbilitySoundController {
 public:
  std::vector<host::ClipHandle> explosionAudioClips;

  void Start() override;
  void HitGround();

 private:
  host::Random rng_{1, 0x3c6ef372fe94f82bULL};
};

}  // namespace vexa
