// A weapon's shot sounds: the shot itself and the click of an empty weapon, which never stacks on a
// click still sounding. The rifle and the rocket launcher build on it.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class GunSoundController : public SoundControllerBase {
 public:
  host::ClipHandle shootAudioClip;
  host::ClipHandle noAmmoAudioClip;

  virtual void Shoot();
  void NoAmmo();
};

}  // namespace vexa
