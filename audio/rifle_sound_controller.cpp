#include "audio/rifle_sound_controller.h"

namespace vexa {

// A looped clip runs at most once per category, so every shot of a burst keeps the one loop going.
void RifleSoundController::Shoot() { PlayClip(shootAudioClip, 1.0f, true); }

void RifleSoundController::ShootEnding() {
  StopClip(shootAudioClip);
  PlayClip(endingAudioClip);
}

}  // namespace vexa
