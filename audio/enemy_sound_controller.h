// The enemies' sounds: their shots (a random clip each, the gun and rifle shots at a jittered
// pitch), their rockets and rocket impacts, and the critical hits they take.
#pragma once

#include <vector>

#include "audio/sound_controller_base.h"

namespace vexa {

class EnemySoundController : public SoundControllerBase {
 public:
  std::vector<host::ClipHandle> criticalHitAudioClips;
  std::vector<host::ClipHandle> gunShotsAudioClips;
  std::vector<host::ClipHandle> rifleShotsAudioClips;
  std::vector<host::ClipHandle> rocketShotsAudioClips;
  std::vector<host::ClipHandle> rocketExplosionAudioClips;
  float minGunShotPitch = 0.8f;
  float maxGunShotPitch = 1.2f;
  float minRifleShotPitch = 0.8f;
  float maxRifleShotPitch = 1.2f;

  void Start() override;
  void CriticalHit();
  void GunShot();
  void RifleShot();
  void RocketShot();
  void RocketExplosion();

 private:
  host::Random rng_{1, 0xbb67ae8584caa73bULL};
};

}  // namespace vexa
