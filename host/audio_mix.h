// The signal path of one engine: every playing source renders into its mixer group, the groups are
// summed with their gains into the master, their reverb sends feed a small room, and a limiter on
// the master keeps the sum below full scale. Render(out, frames) gives the sound of the real clock
// from the previous call up to now as interleaved stereo; it reads the game and changes nothing of
// it, so rendering or not never alters a run.
#pragma once

#include <array>
#include <memory>
#include <vector>

namespace vexa::host {

class AudioMixer;
class Engine;

class AudioMix {
 public:
  static constexpr int kSampleRate = 48000;
  // Full scale is never reached: the limiter holds the peaks at about -1 dBFS.
  static constexpr float kLimiterCeiling = 0.891f;

  explicit AudioMix(Engine& engine);
  AudioMix(const AudioMix&) = delete;
  AudioMix& operator=(const AudioMix&) = delete;
  ~AudioMix();

  // The clock the first block starts from.
  void StartAt(double clock) { lastClock_ = clock; }
  // Renders the clock interval since the last call (or StartAt) up to the engine's real clock now,
  // as `frames` interleaved stereo frames into `stereo`.
  void Render(float* stereo, int frames);
  void Render(float* stereo, int frames, const std::vector<std::weak_ptr<AudioMixer>>& mixers);

 private:
  class Room;
  Engine& engine_;
  double lastClock_ = 0.0;
  std::vector<std::vector<float>> groupBuffers_;
  std::vector<float> direct_;
  std::vector<float> send_;
  std::unique_ptr<Room> room_;
  float limiterGain_ = 1.0f;
};

}  // namespace vexa::host
