// One voice that plays a clip: play, stop, pause, unpause, loop, pitch, pan, volume and a sample
// position that can be read and written. Headless there is no sound, but the clock is real: a
// playing source advances by real frame time × pitch in frame step 8 (a clip started in frame N
// counts frame N's time), so a clip of length L at pitch p has ended L / p seconds later.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/audio_clip.h"
#include "host/behaviour.h"

namespace vexa::host {

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  // A copy keeps the clip and settings and starts stopped.
  AudioSource(const AudioSource& original);
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Changing the clip stops the source and rewinds it.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  // From the current sample position (0 after Stop or the end; where SetTimeSamples put it).
  // Without a clip it is refused with a warning. Restarting a playing source starts it over.
  void Play();
  // Stops and rewinds to 0.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once on top of the main voice; it counts towards isPlaying.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // The main voice or a one-shot is playing (false while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }

  bool loop() const { return loop_; }
  void SetLoop(bool value) { loop_ = value; }
  // Clamped to [-3, 3]; a negative pitch plays backwards. NaN is refused.
  float pitch() const { return pitch_; }
  void SetPitch(float value);
  float panStereo() const { return pan_; }
  void SetPanStereo(float value);  // clamped to [-1, 1]
  float volume() const { return volume_; }
  void SetVolume(float value);  // clamped to [0, 1]
  bool mute() const { return mute_; }
  void SetMute(bool value) { mute_ = value; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
  // The mixer group the window routes it to ("Music", "Speech", ...).
  const std::string& outputGroup() const { return outputGroup_; }
  void SetOutputGroup(std::string group) { outputGroup_ = std::move(group); }

  // Position in samples of the clip, clamped to [0, samples]; and in seconds.
  int timeSamples() const;
  void SetTimeSamples(int samples);
  float time() const;
  void SetTime(float seconds);

  // For tests: how often Play or PlayOneShot started a clip, and the clip they last started.
  int playCount() const { return playCount_; }
  const std::string& lastPlayedClip() const { return lastPlayed_; }

  void Awake() override;
  void OnDisable() override;  // a disabled or deactivated source stops
  void OnDestroy() override;
  // Frame step 8 (called by MediaSystem).
  void Advance(float realDt);

 private:
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    double remaining;  // seconds of real time at the pitch it started with
  };

  std::shared_ptr<const AudioClip> clip_;
  double position_ = 0.0;  // seconds into the clip
  bool playing_ = false;
  bool paused_ = false;
  bool loop_ = false;
  float pitch_ = 1.0f;
  float pan_ = 0.0f;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playOnAwake_ = false;
  std::string outputGroup_;
  std::vector<OneShot> oneShots_;
  int playCount_ = 0;
  std::string lastPlayed_;
  bool registered_ = false;
};

}  // namespace vexa::host
