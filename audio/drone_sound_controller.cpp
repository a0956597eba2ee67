/*
 * Draws a shot's clip before its pitch, both from one generator; with no clip, no pitch is drawn.
 */
#include "audio/drone_sound_controller.h"

namespace vexa {

namespace {
constexpr uint64_t kStream = 0x510e527fade682d1ULL;
}

void DroneSoundController::Start() { rng_ = OwnRandom(kStream); }

void DroneSoundController::Shoot() {
  if (const host::ClipHandle* clip = RandomClip(rng_, shootAudioClips))
    PlayClip(*clip, JitterPitch(rng_, minHitBarrierPitch, maxHitBarrierPitch));
}

}  // namespace vexa
