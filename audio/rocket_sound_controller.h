// The rocket launcher: its launch (the shot) and the impact, which cuts the launch sound short.
#pragma once

#include "audio/gun_sound_controller.h"

namespace vexa {

class RocketSoundController : public GunSoundController {
 public:
  host::ClipHandle shotExplosionAudioClip;

  void ShotExplosion();
};

}  // namespace vexa
