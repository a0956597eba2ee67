/*
 * Varies only the token pickup, whose clip is drawn at random; the other two sounds are fixed.
 */
#include "audio/player_sound_controller.h"

#include "host/engine.h"

namespace vexa {

void PlayerSoundController::Start() { rng_ = OwnRandom(0x2545f4914f6cdd1dULL); }

void PlayerSoundController::TokensPickup() {
  // An empty list leaves Range no valid index, so it returns before the draw.
  if (coinPickupAudioClips.empty()) return;
  PlayClip(coinPickupAudioClips[static_cast<size_t>(rng_.Range(0, static_cast<int>(coinPickupAudioClips.size())))]);
}

void PlayerSoundController::ExperiencePickup() { PlayClip(experiencePickupAudioClip); }

void PlayerSoundController::HotReload() { PlayClip(hotReloadAudioClip); }

}  // namespace vexa
