/*
 * Stops the launch clip before playing the explosion, which can free a source for it.
 */
#include "audio/rocket_sound_controller.h"

namespace vexa {

void RocketSoundController::ShotExplosion() {
  StopClip(shootAudioClip);
  PlayClip(shotExplosionAudioClip);
}

}  // namespace vexa
