// The mesh glasses switching on and off with mesh mode.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class MeshGlassesSoundController : public SoundControllerBase {
 public:
  host::ClipHandle turnOnClip;
  host::ClipHandle turnOffClip;

  void TurnOn() { PlayClip(turnOnClip); }
  void TurnOff() { PlayClip(turnOffClip); }
};

}  // namespace vexa
