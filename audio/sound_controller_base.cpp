/*
 * Forwards clips to the sound manager under the controller's own category, doing nothing when no
 * manager exists, and turns draws from the caller's generator into clips, pitches and pans.
 */
#include "audio/sound_controller_base.h"

#include "audio/sound_manager.h"
#include <cstdlib>

#include "host/engine.h"

namespace vexa {

void SoundControllerBase::PlayClip(const host::ClipHandle& clip, float pitch, bool loop, float stereo) {
  if (!clip) return;
  if (SoundManager* manager = SoundManager::TryInstance()) manager->Play(clip, soundCategory, {}, pitch, loop, stereo);
}

void SoundControllerBase::StopClip(const host::ClipHandle& clip) {
  if (!clip) return;
  if (SoundManager* manager = SoundManager::TryInstance()) manager->Stop(clip, soundCategory);
}

host::Random SoundControllerBase::OwnRandom(uint64_t stream) {
  return host::Random(host::Engine::Current().config().seed, stream);
}

const host::ClipHandle* SoundControllerBase::RandomClip(host::Random& rng, const std::vector<host::ClipHandle>& clips) {
  if (clips.empty()) return nullptr;
  // The pointer aims into the caller's list, so it holds only until that list changes.
  return &clips[static_cast<size_t>(rng.Range(0, static_cast<int>(clips.size())))];
}

float SoundControllerBase::JitterPitch(host::Random& rng, float minPitch, float maxPitch) {
  // Named floats keep every step in single precision, as the limits are meant.
  const float below = (1.0f - minPitch) * 100.0f;
  const float above = (maxPitch - 1.0f) * 100.0f;
  // 0.8f makes below come out just under 20, which truncates to 19, while 1.2f makes above just
  // over 20; the upper bound is excluded, so k runs from -19 to 19.
  const int k = rng.Range(-static_cast<int>(below), static_cast<int>(above));
  return 1.0f + 0.01f * static_cast<float>(k);
}

float SoundControllerBase::JitterPan(host::Random& rng, float maxPan) {
  const float scaled = maxPan * 100.0f;
  // A negative maxPan counts by its size. With 0.25, m is 25 and the pan runs from -0.25 to 0.24.
  const int m = std::abs(static_cast<int>(scaled));
  if (m == 0) return 0.0f;
  return 0.01f * static_cast<float>(rng.Range(-m, m));
}

}  // namespace vexa
