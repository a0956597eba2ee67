// Base of every component that plays sound effects: it knows its category and plays and stops its
// clips through the sound manager. A missing clip is skipped, so a controller may leave clips unset.
// The helpers below are the family's shared picks: a random clip of a list, and the pitch and pan
// jitter drawn in whole hundredths.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/sound_category.h"
#include "host/behaviour.h"
#include "host/random.h"
#include "host/resources.h"

namespace vexa {

class SoundControllerBase : public host::Behaviour {
 public:
  SoundCategory soundCategory = SoundCategory::Undefined;

  void PlayClip(const host::ClipHandle& clip, float pitch = 1.0f, bool loop = false, float stereo = 0.0f);
  void StopClip(const host::ClipHandle& clip);

 protected:
  // A generator of the run's seed on a stream of the controller's own, so what sounds never changes
  // what the battle draws.
  static host::Random OwnRandom(uint64_t stream);
  // A uniformly random clip of the list; null for an empty list.
  static const host::ClipHandle* RandomClip(host::Random& rng, const std::vector<host::ClipHandle>& clips);
  // 1 + k / 100 with k drawn from [-trunc((1 - min) x 100), trunc((max - 1) x 100)), in single
  // precision: 0.8 and 1.2 give 0.81 to 1.19.
  static float JitterPitch(host::Random& rng, float minPitch, float maxPitch);
  // j / 100 with j drawn from [-m, m), m = trunc(maxPan x 100); 0 when m is 0.
  static float JitterPan(host::Random& rng, float maxPan);
};

}  // namespace vexa
