/*
 * Turns each enemy strike into one randomized sound, while the fall plays a fixed clip.
 */
#include "audio/barrier_sound_controller.h"

namespace vexa {

namespace {
constexpr uint64_t kStream = 0xa54ff53a5f1d36f1ULL;
}

void BarrierSoundController::Start() { rng_ = OwnRandom(kStream); }

void BarrierSoundController::EnemyHitBarrier() {
  const host::ClipHandle* clip = RandomClip(rng_, enemyHitBarrierAudioClips);
  if (clip == nullptr) return;
  // Named locals fix the order of the two draws; as arguments of one call it would be unspecified.
  const float pitch = JitterPitch(rng_, minHitBarrierPitch, maxHitBarrierPitch);
  const float pan = JitterPan(rng_, maxHitBarrierStereoPan);
  PlayClip(*clip, pitch, false, pan);
}

void BarrierSoundController::BarrierFall() { PlayClip(barrierFallAudioClip); }

}  // namespace vexa
