// A sound clip as headless code knows it: a name, a length in seconds, a sample rate and the
// sample count. Loaded by resource path (a registered clip, or a .wav file whose header gives the
// length); a missing or unreadable clip is absent (null), never a silent empty clip.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vexa::host {

class Resources;

class AudioClip {
 public:
  // A non-positive frequency throws std::invalid_argument; a negative or NaN length counts as 0.
  AudioClip(std::string name, float lengthSeconds, int frequency = 44100, std::string path = {});

  // By resource path through the current engine's resources ("SFX/Sound/Speech/Dialogs/" + name).
  static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
  static std::shared_ptr<const AudioClip> Load(const Resources& resources, std::string_view resourcePath);
  // A clip that comes with a scene or template and has no file.
  static std::shared_ptr<const AudioClip> Make(std::string name, float lengthSeconds, int frequency = 44100);

  // The last component of the path (or the given name).
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int samples() const { return samples_; }

 private:
  std::string name_;
  std::string path_;
  float length_;
  int frequency_;
  int samples_;
};

}  // namespace vexa::host
