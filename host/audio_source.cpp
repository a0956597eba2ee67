/*
 * Works out where a voice is in its clip from the real clock. The state is a pair, position_ and
 * startClock_: while playing, Raw adds the time since startClock_ times the pitch, and Position
 * wraps or clamps the result. Code that moves the voice or changes its pitch must keep the pair
 * consistent, through Rebase or by restarting startClock_. Ended is computed on demand, so readers
 * see the end before Advance settles the flags.
 */
#include "host/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/media_system.h"

namespace vexa::host {

namespace {
// Summed float frame times get a small tolerance so a clip does not outlast its length by a frame.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

AudioSource::AudioSource() { MediaSystem::Ensure(); }

// Play state, position, one-shots and play count are not copied, so they take their defaults from
// the class.
AudioSource::AudioSource(const AudioSource& original)
    : Behaviour(original),
      clip_(original.clip_),
      loop_(original.loop_),
      pitch_(original.pitch_),
      pan_(original.pan_),
      volume_(original.volume_),
      mute_(original.mute_),
      playOnAwake_(original.playOnAwake_),
      outputGroup_(original.outputGroup_) {
  MediaSystem::Ensure();
}

double AudioSource::Now() {
  Engine* e = Engine::TryCurrent();
  return e ? e->time().unscaledTime() : 0.0;
}

double AudioSource::Raw() const {
  if (!playing_) return position_;
  // Position 2 started at clock 10 with pitch 1.5 reads 5 at clock 12.
  return position_ + (Now() - startClock_) * pitch_;
}

bool AudioSource::Ended() const {
  if (!playing_ || !clip_ || loop_) return false;
  double raw = Raw();
  return pitch_ >= 0 ? raw + kEndEpsilon >= clip_->length() : raw <= kEndEpsilon;
}

double AudioSource::Position() const {
  if (!clip_) return 0.0;
  if (!playing_) return position_;
  if (Ended()) return 0.0;
  double raw = Raw();
  double length = clip_->length();
  if (loop_ && length > 0) {
    raw = std::fmod(raw, length);
    // fmod keeps the sign of raw: -0.5 in a 3 second loop played backwards stays -0.5 and becomes
    // 2.5 here.
    if (raw < 0) raw += length;
  }
  return std::clamp(raw, 0.0, length);
}

void AudioSource::Rebase() {
  // Position reads startClock_, so it must be taken before the clock is reset, or the time played
  // so far is lost.
  position_ = Position();
  startClock_ = Now();
}

void AudioSource::Awake() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  oneShots_.clear();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip != clip_) {
    playing_ = false;
    paused_ = false;
    seek_ = false;
    position_ = 0.0;
  }
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!clip_) {
    LogWarning("AudioSource on \"" + gameObject().name() + "\": Play without a clip");
    return;
  }
  double start = pitch_ < 0 ? clip_->length() : 0.0;
  if (Ended()) {
    position_ = start;
  } else if (playing_ || paused_) {
    // A source in use starts over, unless the game has just put it somewhere.
    position_ = seek_ ? Position() : start;
  } else if (pitch_ < 0 && position_ <= 0) {
    // A stopped source otherwise keeps position_, so an earlier SetTime holds; backwards from 0 it
    // would have ended at once, hence the clip's end.
    position_ = start;
  }
  seek_ = false;
  startClock_ = Now();
  playing_ = true;
  paused_ = false;
  ++playCount_;
  lastPlayed_ = clip_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0.0;
}

void AudioSource::Pause() {
  if (!playing_) return;
  // Position reads 0 once ended, so pausing then would let UnPause replay the clip.
  if (Ended()) {
    Stop();
    return;
  }
  position_ = Position();
  playing_ = false;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  startClock_ = Now();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float /*volumeScale*/) {
  if (!clip) {
    LogWarning("AudioSource on \"" + gameObject().name() + "\": PlayOneShot without a clip");
    return;
  }
  double p = std::fabs(pitch_);
  // A 3 second clip at pitch -1.5 lasts 2 seconds. At pitch 0 it does not finish and stays listed
  // until OnDisable clears it.
  double end = p > 0 ? Now() + clip->length() / p : std::numeric_limits<double>::infinity();
  lastPlayed_ = clip;
  ++playCount_;
  oneShots_.push_back({std::move(clip), end});
}

const std::string& AudioSource::lastPlayedClip() const {
  static const std::string kNone;
  return lastPlayed_ ? lastPlayed_->name() : kNone;
}

bool AudioSource::isPlaying() const {
  if (playing_ && !Ended()) return true;
  double now = Now();
  for (const auto& s : oneShots_)
    if (s.endClock > now + kEndEpsilon) return true;
  return false;
}

void AudioSource::SetPitch(float value) {
  if (std::isnan(value)) return;
  // Banks the time so far at the old pitch; otherwise 4 seconds played at pitch 1 would jump from
  // 4 to 8 on a change to 2.
  if (playing_ && !Ended()) Rebase();
  pitch_ = std::clamp(value, -3.0f, 3.0f);
}

void AudioSource::SetPanStereo(float value) {
  if (std::isnan(value)) return;
  pan_ = std::clamp(value, -1.0f, 1.0f);
}

void AudioSource::SetVolume(float value) {
  if (std::isnan(value)) return;
  volume_ = std::clamp(value, 0.0f, 1.0f);
}

int AudioSource::timeSamples() const {
  if (!clip_) return 0;
  // A position stored as samples / frequency can multiply back to just under the whole number; the
  // nudge stops floor from returning one sample less.
  auto s = static_cast<long long>(std::floor(Position() * clip_->frequency() + 1e-6));
  return static_cast<int>(std::clamp<long long>(s, 0, clip_->samples()));
}

void AudioSource::SetTimeSamples(int samples) {
  if (!clip_) return;
  position_ = static_cast<double>(std::clamp(samples, 0, clip_->samples())) / clip_->frequency();
  startClock_ = Now();
  seek_ = true;
}

float AudioSource::time() const { return static_cast<float>(Position()); }

void AudioSource::SetTime(float seconds) {
  if (!clip_ || std::isnan(seconds)) return;
  position_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length()));
  startClock_ = Now();
  seek_ = true;
}

void AudioSource::Advance(float /*realDt*/) {
  double now = Now();
  std::erase_if(oneShots_, [now](const OneShot& s) { return s.endClock <= now + kEndEpsilon; });
  if (!playing_) return;
  if (Ended()) {
    playing_ = false;
    position_ = 0.0;
  } else if (loop_) {
    Rebase();  // keeps the unwrapped position small
  }
}

}  // namespace vexa::host
