// The hero's own sounds: the token pickups (one of several clips at random), the experience pickup
// and the hot reload.
#pragma once

#include <vector>

#include "audio/sound_controller_base.h"
#include "host/random.h"

namespace vexa {

class PlayerSoundController : public SoundControllerBase {
 public:
  std::vector<host::ClipHandle> coinPickupAudioClips;
  host::ClipHandle experiencePickupAudioClip;
  host::ClipHandle hotReloadAudioClip;

  void Start() override;
  void TokensPickup();
  void ExperiencePickup();
  void HotReload();

 private:
  // Its own generator, seeded from the run's seed without drawing from the game's, so sounds never
  // change what the battle does.
  host::Random rng_{1, 0x2545f4914f6cdd1dULL};
};

}  // namespace vexa
