#include "audio/player_sound_controller.h"

namespace vexa {

// Silent until the clips are wired.
void PlayerSoundController::TokensPickup() {}
void PlayerSoundController::ExperiencePickup() {}
void PlayerSoundController::HotReload() {}

}  // namespace vexa
