// Base of every component that plays sound effects: it knows its category and plays and stops its
// clips through the sound manager. A missing clip is skipped, so a controller may leave clips unset.
#pragma once

#include "audio/sound_category.h"
#include "host/behaviour.h"
#include "host/resources.h"

namespace vexa {

class SoundControllerBase : public host::Behaviour {
 public:
  SoundCategory soundCategory = SoundCategory::Undefined;

  void PlayClip(const host::ClipHandle& clip, float pitch = 1.0f, bool loop = false, float stereo = 0.0f);
  void StopClip(const host::ClipHandle& clip);
};

}  // namespace vexa
