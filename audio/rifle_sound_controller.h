// The rifle's burst: one looped shot sound however many rounds fly, and its ending when the burst
// stops.
#pragma once

#include "audio/gun_sound_controller.h"

namespace vexa {

class RifleSoundController : public GunSoundController {
 public:
  host::ClipHandle endingAudioClip;

  void Shoot() override;
  virtual void ShootEnding();
};

}  // namespace vexa
