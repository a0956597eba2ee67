// A placed ability's sounds: its launch and the refusal when it cannot be used. The ram and the EMP
// field are the same with their own clips; air support adds its impacts.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class AbilitySoundController : public SoundControllerBase {
 public:
  host::ClipHandle launchAudioClip;
  host::ClipHandle notAvailableAudioClip;

  void Launch() { PlayClip(launchAudioClip); }
  void NotAvailable() { PlayClip(notAvailableAudioClip); }
};

}  // namespace vexa
