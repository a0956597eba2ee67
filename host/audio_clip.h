// A sound clip: a name, a length in seconds, a sample rate and the sample count, and, when it comes
// from a file, its samples, decoded on first use (a headless run that only keeps time never decodes).
// Loaded by resource path (a registered clip, an .ogg or a .wav file); a missing or unreadable clip
// is absent (null), never a silent empty clip.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::host {

class Resources;

// Interleaved 16-bit samples of one clip.
struct AudioPcm {
  int channels = 1;
  int frequency = 48000;
  std::vector<int16_t> samples;
  int frames() const { return channels > 0 ? static_cast<int>(samples.size() / static_cast<size_t>(channels)) : 0; }
};

class AudioClip {
 public:
  // A non-positive frequency throws std::invalid_argument; a negative or NaN length counts as 0.
  AudioClip(std::string name, float lengthSeconds, int frequency = 44100, std::string path = {},
            std::filesystem::path file = {});

  // By resource path through the current engine's resources ("SFX/Sound/Speech/Dialogs/" + name).
  static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
  static std::shared_ptr<const AudioClip> Load(const Resources& resources, std::string_view resourcePath);
  // A clip that comes with a scene or template and has no file: it keeps time and sounds of nothing.
  static std::shared_ptr<const AudioClip> Make(std::string name, float lengthSeconds, int frequency = 44100);
  // A clip made of samples in memory (tests, benchmarks, generated tones).
  static std::shared_ptr<const AudioClip> FromPcm(std::string name, AudioPcm pcm);

  // Reads a clip file's header: rate, channels and length, without decoding. False if unreadable.
  static bool Probe(const std::filesystem::path& file, int& frequency, int& channels, long long& frames);
  // Decodes a whole .ogg or .wav (16-bit PCM) file; null if unreadable.
  static std::unique_ptr<AudioPcm> Decode(const std::filesystem::path& file);

  // The last component of the path (or the given name).
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int samples() const { return samples_; }
  // The samples, decoded from the file on the first call; null for a clip without samples (or a
  // file that can no longer be read, reported once).
  const AudioPcm* pcm() const;

 private:
  std::string name_;
  std::string path_;
  std::filesystem::path file_;
  float length_;
  int frequency_;
  int samples_;
  mutable std::shared_ptr<const AudioPcm> pcm_;
  mutable bool decoded_ = false;
};

}  // namespace vexa::host
