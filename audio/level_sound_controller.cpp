#include "audio/level_sound_controller.h"

namespace vexa {

// Silent until the clips are wired.
void LevelSoundController::AmbientStart() {}

}  // namespace vexa
