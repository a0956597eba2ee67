// The plain clip player: an object holds named clips with their lengths and plays one at a time
// (the camera's opening move). It reports the lengths so a sequence can wait for a clip to finish;
// time moves in frame step 8 by the same clocks and pause as the Animator.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/animator.h"
#include "host/behaviour.h"

namespace vexa::host {

class ClipPlayer : public Behaviour {
 public:
  ClipPlayer();
  // A copy keeps the clips and settings and starts stopped.
  ClipPlayer(const ClipPlayer& original);

  // Adds or replaces a clip (a negative or NaN length counts as 0).
  void AddClip(std::string name, float lengthSeconds, bool loop = false);
  bool HasClip(std::string_view name) const;
  // Length of a clip in seconds; absent for an unknown name.
  std::optional<float> ClipLength(std::string_view name) const;

  // Starts the clip from its beginning; an unknown clip is refused with a warning (false).
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }
  // The clip playing now or last played, and the seconds played of it.
  const std::string& currentClip() const { return current_; }
  float time() const { return static_cast<float>(time_); }
  int playCount() const { return playCount_; }

  float speed() const { return speed_; }
  void SetSpeed(float value);  // negative or NaN refused (kept at 0)
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool paused() const { return paused_; }
  void SetPaused(bool value) { paused_ = value; }

  // Frame step 8 (called by MediaSystem).
  void Advance(float gameDt, float realDt);

 private:
  struct Clip {
    std::string name;
    float length;
    bool loop;
  };
  const Clip* Find(std::string_view name) const;

  std::vector<Clip> clips_;
  std::string current_;
  double time_ = 0.0;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool playing_ = false;
  bool paused_ = false;
  int playCount_ = 0;
};

}  // namespace vexa::host
