// The drone's sounds: flying up and down, running dry, and its shots (a random clip at a jittered
// pitch).
#pragma once

#include <vector>

#include "audio/sound_controller_base.h"

namespace vexa {

class DroneSoundController : public SoundControllerBase {
 public:
  host::ClipHandle flyUpAudioClip;
  host::ClipHandle flyDownAudioClip;
  host::ClipHandle noAmmoAudioClip;
  std::vector<host::ClipHandle> shootAudioClips;
  float minHitBarrierPitch = 0.8f;
  float maxHitBarrierPitch = 1.2f;

  void Start() override;
  void FlyUp() { PlayClip(flyUpAudioClip); }
  void FlyDown() { PlayClip(flyDownAudioClip); }
  void NoAmmo() { PlayClip(noAmmoAudioClip); }
  void Shoot();

 private:
  host::Random rng_{1, 0x510e527fade682d1ULL};
};

}  // namespace vexa
