// Raised on the engine's event hub whenever a sound effect or a music track starts, so a recording
// can keep a log of what was played and when (the game itself never listens).
#pragma once

#include <string_view>

#include "audio/sound_category.h"

namespace vexa {

struct ClipPlayed {
  std::string_view clip;  // resource path of the clip
  SoundCategory category = SoundCategory::Undefined;  // Undefined: a music track
  float pitch = 1.0f;
  float stereo = 0.0f;
  bool loop = false;
};

}  // namespace vexa
