// Plays a named video clip of a known length (the splash video). Headless it keeps real time: a
// playing video follows the frame's real clock and reaches its end after its length ÷ playback
// speed; in frame step 8 of that frame it calls its end listeners, once per end; a looping video
// starts over, others stop on the last frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/life_token.h"

namespace vexa::host {

class VideoPlayer : public Behaviour {
 public:
  VideoPlayer();
  // A copy keeps the clip and settings and starts stopped, without listeners.
  VideoPlayer(const VideoPlayer& original);

  // A negative or NaN length counts as 0 (such a video ends in the frame it starts).
  void SetClip(std::string name, float lengthSeconds);
  const std::string& clipName() const { return clip_; }
  float length() const { return length_; }

  // From the current time (0 after Stop or the end); without a clip it is refused with a warning.
  void Play();
  void Pause();
  void Stop();  // stops and rewinds
  bool isPlaying() const;
  bool isLooping() const { return looping_; }
  void SetLooping(bool value) { looping_ = value; }
  float playbackSpeed() const { return speed_; }
  void SetPlaybackSpeed(float value);  // negative or NaN refused (kept at 0)
  double time() const;
  void SetTime(double seconds);  // clamped to [0, length]

  // Called with the player when the end is reached, as a callback of `owner` (dropped once the
  // owner is destroyed).
  void AddLoopPointReachedListener(const Behaviour& owner, std::function<void(VideoPlayer&)> listener);
  void RemoveAllListeners() { listeners_.clear(); }
  int endCount() const { return endCount_; }

  void OnDisable() override;  // a disabled or deactivated player stops
  // Frame step 8 (called by MediaSystem).
  void Advance(float realDt);

 private:
  struct Listener {
    LifePtr owner;
    const Behaviour* ownerBehaviour;
    std::function<void(VideoPlayer&)> call;
  };

  static double Now();
  double Raw() const;
  void Rebase();

  std::string clip_;
  float length_ = 0.0f;
  double time_ = 0.0;        // seconds into the video at startClock_ (while playing) or now
  double startClock_ = 0.0;  // real clock at which time_ held
  float speed_ = 1.0f;
  bool playing_ = false;
  bool looping_ = false;
  std::vector<Listener> listeners_;
  int endCount_ = 0;
};

}  // namespace vexa::host
