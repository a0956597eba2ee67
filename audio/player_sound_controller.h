// The hero's own sounds: pickups and the hot reload.
// Silent until its clips are wired: the operations' bodies are in player_sound_controller.cpp.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class PlayerSoundController : public SoundControllerBase {
 public:
  void TokensPickup();
  void ExperiencePickup();
  void HotReload();
};

}  // namespace vexa
