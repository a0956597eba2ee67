/*
 * Gives each bomb impact a random explosion clip from a generator that Start replaces; a null pick
 * stays silent.
 */
#include "audio/air_support_ability_sound_controller.h"

namespace vexa {

namespace {
constexpr uint64_t kStream = 0x3c6ef372fe94f82bULL;
}

void AirSupportAbilitySoundController::Start() { rng_ = OwnRandom(kStream); }

void AirSupportAbilitySoundController::HitGround() {
  if (const host::ClipHandle* clip = RandomClip(rng_, explosionAudioClips)) PlayClip(*clip);
}

}  // namespace vexa
