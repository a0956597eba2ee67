// The stage's ambient sound, started with the opening sequence.
// Silent until its clips are wired: the operations' bodies are in level_sound_controller.cpp.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class LevelSoundController : public SoundControllerBase {
 public:
  void AmbientStart();
};

}  // namespace vexa
