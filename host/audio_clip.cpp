/*
 * Describes a clip by its numbers alone, with Load taking them from the resources and Make from
 * the caller.
 */
#include "host/audio_clip.h"

#include <cmath>
#include <stdexcept>

#include "host/engine.h"
#include "host/resources.h"

namespace vexa::host {

AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, std::string path)
    : name_(std::move(name)), path_(std::move(path)) {
  // Uses name_ because the argument has already been moved from.
  if (frequency <= 0) throw std::invalid_argument("AudioClip \"" + name_ + "\": the frequency must be positive");
  length_ = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f;
  frequency_ = frequency;
  // Computed in double and rounded to the nearest sample: 0.5 s at 44100 gives 22050.
  samples_ = static_cast<int>(std::llround(static_cast<double>(length_) * frequency_));
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath) {
  return Load(Engine::Current().resources(), resourcePath);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const Resources& resources, std::string_view resourcePath) {
  ClipHandle h = resources.Clip(resourcePath);
  // Testing the frequency here returns null where the constructor would throw.
  if (!h || h.frequency <= 0) return nullptr;
  std::string name = h.path;
  // "SFX/Sound/Hit" gives "Hit"; a path without a slash is kept whole.
  if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  return std::make_shared<const AudioClip>(std::move(name), h.length, h.frequency, h.path);
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, float lengthSeconds, int frequency) {
  return std::make_shared<const AudioClip>(std::move(name), lengthSeconds, frequency);
}

}  // namespace vexa::host
