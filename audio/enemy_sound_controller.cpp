/*
 * Serves five enemy events from one generator, so a pick for one event shifts what later ones
 * draw.
 */
#include "audio/enemy_sound_controller.h"

namespace vexa {

namespace {
constexpr uint64_t kStream = 0xbb67ae8584caa73bULL;
}

// Has to run before the first sound, or the picks come from the header's fixed seed of 1.
void EnemySoundController::Start() { rng_ = OwnRandom(kStream); }

void EnemySoundController::CriticalHit() {
  if (const host::ClipHandle* clip = RandomClip(rng_, criticalHitAudioClips)) PlayClip(*clip);
}

void EnemySoundController::GunShot() {
  if (const host::ClipHandle* clip = RandomClip(rng_, gunShotsAudioClips))
    PlayClip(*clip, JitterPitch(rng_, minGunShotPitch, maxGunShotPitch));
}

void EnemySoundController::RifleShot() {
  // Rifles have a pitch range of their own, so tuning the gun's leaves them alone.
  if (const host::ClipHandle* clip = RandomClip(rng_, rifleShotsAudioClips))
    PlayClip(*clip, JitterPitch(rng_, minRifleShotPitch, maxRifleShotPitch));
}

void EnemySoundController::RocketShot() {
  if (const host::ClipHandle* clip = RandomClip(rng_, rocketShotsAudioClips)) PlayClip(*clip);
}

void EnemySoundController::RocketExplosion() {
  if (const host::ClipHandle* clip = RandomClip(rng_, rocketExplosionAudioClips)) PlayClip(*clip);
}

}  // namespace vexa
