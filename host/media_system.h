// Moves every animator, clip player, audio source, mixer and video player of one engine in frame
// step 8, in that order (creation order within each kind); clip events, state callbacks and the
// video end fire there. One per engine, made on first use and kept in the engine's services; it
// finds the components through the world's per-type lists, so they need no registration.
// PauseAnimators mirrors TweenManager::PauseAll: it stops the game-time animators and clip
// players that exist when called, and PlayAnimators lets them go on. With an audio sink attached,
// step 8 also renders the frame's mix (48 kHz, as many samples as the real clock moved: 800 for a
// 1/60 s frame) before the sources settle their ends, and hands it to every sink.
#pragma once

#include <memory>
#include <vector>

#include "host/hook_handle.h"

namespace vexa::host {

class Animator;
class AudioMix;
class AudioMixer;
class AudioSink;
class AudioSource;
class ClipPlayer;
class Engine;
class VideoPlayer;

class MediaSystem {
 public:
  explicit MediaSystem(Engine& engine);
  MediaSystem(const MediaSystem&) = delete;
  MediaSystem& operator=(const MediaSystem&) = delete;
  ~MediaSystem();

  static MediaSystem& Of(Engine& engine);
  // The current engine's media system.
  static MediaSystem& Current();
  // Makes sure the current engine (if any) has one; every media component calls it when made.
  static void Ensure();

  // Battle pause: game-time animators and clip players stop where they are (interface ones on
  // real time keep playing); audio, video and particles are not affected.
  void PauseAnimators();
  void PlayAnimators();

  // Frame step 8.
  void Update(float gameDt, float realDt);

  // Mixers are not components: AudioMixer::Create hands them over (kept weakly, so a mixer the
  // game drops simply stops being advanced).
  void Add(const std::shared_ptr<AudioMixer>& mixer);
  const std::vector<std::weak_ptr<AudioMixer>>& mixers() const { return mixers_; }

  // The mix goes to every attached sink from the next frame on; without a sink nothing is rendered.
  void AddAudioSink(std::shared_ptr<AudioSink> sink);
  void RemoveAudioSink(const AudioSink* sink);

 private:
  Engine& engine_;
  HookHandle hook_;
  std::vector<std::weak_ptr<AudioMixer>> mixers_;
  std::vector<std::shared_ptr<AudioSink>> sinks_;
  std::unique_ptr<AudioMix> mix_;
  long long renderedFrames_ = 0;  // output frames since clock 0
  std::vector<float> block_;
  // Copies of the per-type lists, since a callback may add or destroy components while they run.
  std::vector<Animator*> animators_;
  std::vector<ClipPlayer*> clipPlayers_;
  std::vector<AudioSource*> sources_;
  std::vector<VideoPlayer*> videos_;
};

}  // namespace vexa::host
