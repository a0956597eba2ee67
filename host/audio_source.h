// One voice that plays a clip: play, stop, pause, unpause, loop, pitch, pan, volume and a sample
// position that can be read and written. Headless there is no sound, but the clock is real: a
// playing source follows the frame's real clock (advanced in step 1), so everything in a frame
// reads the same position, and a clip of length L at pitch p has ended for all readers in the
// first frame with L / p seconds of real time since its start: a sequence that waits L / p of
// real time never finds it still playing. Step 8 settles ends and loops. When something listens to
// the mix, the source also renders its samples there, at exactly the positions the clock gives: the
// sound heard at a clock time is the clip at the position read at that time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/audio_clip.h"
#include "host/behaviour.h"

namespace vexa::host {

class AudioSource : public Behaviour {
 public:
  AudioSource();
  // A copy keeps the clip and settings and starts stopped.
  AudioSource(const AudioSource& original);

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Changing the clip stops the source and rewinds it.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  // From the current sample position (0 after Stop or the end; where SetTimeSamples or SetTime
  // put it, also on a playing source). Without a clip it is refused with a warning. Otherwise a
  // playing or paused source starts over.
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
  const std::string& lastPlayedClip() const;

  void Awake() override;       // plays when playOnAwake is set
  void OnDisable() override;  // a disabled or deactivated source stops
  // Frame step 8 (called by MediaSystem): a clip that played out stops, a loop is re-based.
  void Advance(float realDt);
  // Adds this source's sound over the real-clock interval [fromClock, toClock] into `stereo`
  // (`frames` interleaved left/right pairs), resampled by linear interpolation, scaled by its volume
  // and `gain` and panned. Called by the mix before Advance in step 8.
  void Render(float* stereo, int frames, double fromClock, double toClock, float gain);

 private:
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    double endClock;  // real clock at which it has played out, at the pitch it started with
    double startClock;
    float pitch;
    float volumeScale;
  };
  static double Now();
  double Raw() const;  // position now, unwrapped (may lie past either end)
  bool Ended() const;
  double Position() const;
  void Rebase();

  std::shared_ptr<const AudioClip> clip_;
  double position_ = 0.0;    // seconds into the clip at startClock_ (while playing) or now
  double startClock_ = 0.0;  // real clock at which position_ held
  bool playing_ = false;
  bool paused_ = false;
  bool seek_ = false;  // the position was set since the last Play
  bool loop_ = false;
  float pitch_ = 1.0f;
  float pan_ = 0.0f;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playOnAwake_ = false;
  std::string outputGroup_;
  std::vector<OneShot> oneShots_;
  // Rendering: where the last rendered block ended (clip seconds), and the start or seek it belongs
  // to; a new Play, Stop, seek or UnPause starts the next block afresh from the clock.
  double renderPos_ = 0.0;
  unsigned generation_ = 0;
  unsigned renderGeneration_ = 0;
  int playCount_ = 0;
  std::shared_ptr<const AudioClip> lastPlayed_;  // kept as the clip so playing never allocates
};

}  // namespace vexa::host
