// Plays a named video clip of a known length (the splash video). Headless it keeps real time:
// a playing video reaches its end after its length ÷ playback speed and then, in frame step 8,
// calls its end listeners once per end; a looping video starts over, others stop on the last frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/life_token.h"

namespace vexa::host {

class VideoPlayer : public Behaviour {
 public:
  VideoPlayer() = default;
  // A copy keeps the clip and settings and starts stopped, without listeners.
  VideoPlayer(const VideoPlayer& original);
  ~VideoPlayer() override;

  // A negative or NaN length counts as 0 (such a video ends in the frame it starts).
  void SetClip(std::string name, float lengthSeconds);
  const std::string& clipName() const { return clip_; }
  float length() const { return length_; }

  // From the current time (0 after Stop or the end); without a clip it is refused with a warning.
  void Play();
  void Pause();
  void Stop();  // stops and rewinds
  bool isPlaying() const { return playing_; }
  bool isLooping() const { return looping_; }
  void SetLooping(bool value) { looping_ = value; }
  float playbackSpeed() const { return speed_; }
  void SetPlaybackSpeed(float value);  // negative or NaN refused (kept at 0)
  double time() const { return time_; }
  void SetTime(double seconds);  // clamped to [0, length]

  // Called with the player when the end is reached, as a callback of `owner` (dropped once the
  // owner is destroyed).
  void AddLoopPointReachedListener(const Behaviour& owner, std::function<void(VideoPlayer&)> listener);
  void RemoveAllListeners() { listeners_.clear(); }
  int endCount() const { return endCount_; }

  void Awake() override;
  void OnDisable() override;  // a disabled or deactivated player stops
  void OnDestroy() override;
  // Frame step 8 (called by MediaSystem).
  void Advance(float realDt);

 private:
  struct Listener {
    LifePtr owner;
    const Behaviour* ownerBehaviour;
    std::function<void(VideoPlayer&)> call;
  };

  std::string clip_;
  float length_ = 0.0f;
  double time_ = 0.0;
  float speed_ = 1.0f;
  bool playing_ = false;
  bool looping_ = false;
  std::vector<Listener> listeners_;
  int endCount_ = 0;
  bool registered_ = false;
};

}  // namespace vexa::host
