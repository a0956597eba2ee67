// The stage's ambient bed, started with the opening sequence: one of its clips at random.
#pragma once

#include <vector>

#include "audio/sound_controller_base.h"
#include "host/random.h"

namespace vexa {

class LevelSoundController : public SoundControllerBase {
 public:
  std::vector<host::ClipHandle> ambientStartAudioClips;

  void Start() override;
  void AmbientStart();

 private:
  // Seeded from the run's seed without drawing from the game's generator.
  host::Random rng_{1, 0x9e3779b97f4a7c15ULL};
};

}  // namespace vexa
