// A weapon's draw and reload sounds: drawn, reload started, finished, failed, and the try every few
// seconds of a long reload. The rifle's and the launcher's are the same with their own clips.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class GunReloadSoundController : public SoundControllerBase {
 public:
  host::ClipHandle drawAudioClip;
  host::ClipHandle reloadStartAudioClip;
  host::ClipHandle reloadFinishAudioClip;
  host::ClipHandle reloadFailedAudioClip;
  host::ClipHandle reloadTryAudioClip;

  void Draw() { PlayClip(drawAudioClip); }
  void ReloadStart() { PlayClip(reloadStartAudioClip); }
  void ReloadFinish() { PlayClip(reloadFinishAudioClip); }
  void ReloadFailed() { PlayClip(reloadFailedAudioClip); }
  void ReloadTry() { PlayClip(reloadTryAudioClip); }
};

}  // namespace vexa
