/*
 * Seeds a generator at Start and picks the ambient clip with it.
 */
#include "audio/level_sound_controller.h"

#include "host/engine.h"

namespace vexa {

void LevelSoundController::Start() { rng_ = host::Random(host::Engine::Current().config().seed, 0x9e3779b97f4a7c15ULL); }

void LevelSoundController::AmbientStart() {
  if (ambientStartAudioClips.empty()) return;
  // Range must exclude its upper bound here: three clips need indices 0 to 2.
  PlayClip(ambientStartAudioClips[static_cast<size_t>(rng_.Range(0, static_cast<int>(ambientStartAudioClips.size())))]);
}

}  // namespace vexa
