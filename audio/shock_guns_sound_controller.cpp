/*
 * Draws the pitch of every zap from a generator that Start seeds.
 */
#include "audio/shock_guns_sound_controller.h"

namespace vexa {

namespace {
constexpr uint64_t kStream = 0x9b05688c2b3e6c1fULL;
}

void ShockGunsSoundController::Start() { rng_ = OwnRandom(kStream); }

void ShockGunsSoundController::ShockGunsAttack() {
  // Returns before the draw, so an unset clip leaves the generator untouched.
  if (!shockGunsAttackAudioClip) return;
  PlayClip(shockGunsAttackAudioClip, JitterPitch(rng_, minHitEnemyPitch, maxHitEnemyPitch));
}

}  // namespace vexa
