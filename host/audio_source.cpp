/*
 * Derives a clip's position from the real clock instead of counting it up: a playing voice is at
 * position_ plus the time since startClock_ multiplied by the pitch. Changing pitch or pausing
 * therefore first folds the elapsed part into position_. Play, Stop, UnPause and seeks raise
 * generation_, which tells Render to take its start from the clock rather than from the end of its
 * previous block. One-shots sit in their own list with start, pitch and end fixed at launch.
 * Advance removes what has ended and wraps loops, so Render has to come before it in a frame to
 * sound the last stretch.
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

// Fields not listed here, such as position, pause state, one-shots and counters, begin at their
// defaults. A new setting has to be added to the list or copies will lose it.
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
  return position_ + (Now() - startClock_) * pitch_;
}

bool AudioSource::Ended() const {
  if (!playing_ || !clip_ || loop_) return false;
  double raw = Raw();
  // Playing backwards ends at 0 instead of at the clip's length. Pitch 0 takes the forward branch
  // and stands still.
  return pitch_ >= 0 ? raw + kEndEpsilon >= clip_->length() : raw <= kEndEpsilon;
}

double AudioSource::Position() const {
  if (!clip_) return 0.0;
  if (!playing_) return position_;
  // A voice that has played out reads 0 even before Advance clears playing_, so readers on both
  // sides of that step agree.
  if (Ended()) return 0.0;
  double raw = Raw();
  double length = clip_->length();
  if (loop_ && length > 0) {
    raw = std::fmod(raw, length);
    // fmod keeps the sign of its input: in a 2 s loop played backwards, -0.5 becomes 1.5.
    if (raw < 0) raw += length;
  }
  return std::clamp(raw, 0.0, length);
}

void AudioSource::Rebase() {
  // Position() depends on the old startClock_, so it must be read before the clock is replaced.
  position_ = Position();
  startClock_ = Now();
}

void AudioSource::Awake() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // Stop affects the main voice alone, so the one-shots need clearing here.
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
  // Catches a voice that has ended but that Advance has not settled yet; its playing_ flag is
  // still set, so this test must come before the next one.
  if (Ended()) {
    position_ = start;
  } else if (playing_ || paused_) {
    // A source in use starts over, unless the game has just put it somewhere.
    position_ = seek_ ? Position() : start;
  } else if (pitch_ < 0 && position_ <= 0) {
    // A stopped source at 0 would count as ended at once when played backwards, so it begins at
    // the clip's end. Otherwise a stopped source keeps position_, including one set by a seek.
    position_ = start;
  }
  seek_ = false;
  startClock_ = Now();
  playing_ = true;
  paused_ = false;
  ++generation_;
  ++playCount_;
  lastPlayed_ = clip_;
}

void AudioSource::Stop() {
  ++generation_;
  playing_ = false;
  paused_ = false;
  position_ = 0.0;
}

void AudioSource::Pause() {
  if (!playing_) return;
  // Pausing an ended clip would store position 0, and UnPause would then play a forward clip
  // again.
  if (Ended()) {
    Stop();
    return;
  }
  // Must precede clearing playing_, because Position() returns the old position_ for a source that
  // is not playing.
  position_ = Position();
  playing_ = false;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  startClock_ = Now();
  ++generation_;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScaleIn) {
  if (!clip) {
    LogWarning("AudioSource on \"" + gameObject().name() + "\": PlayOneShot without a clip");
    return;
  }
  double p = std::fabs(pitch_);
  // A 3 s clip at pitch 1.5 or -1.5 lasts 2 s. At pitch 0 the end is infinite, so the one-shot
  // stays until OnDisable clears the list.
  double end = p > 0 ? Now() + clip->length() / p : std::numeric_limits<double>::infinity();
  lastPlayed_ = clip;
  ++playCount_;
  float volumeScale = std::isfinite(volumeScaleIn) ? std::clamp(volumeScaleIn, 0.0f, 1.0f) : 1.0f;
  oneShots_.push_back({std::move(clip), end, Now(), pitch_, volumeScale});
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
  // Without this, time already played would be recounted at the new pitch: 2 s played at pitch 1
  // would jump to 4 s on switching to 2.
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
  // SetTimeSamples divides by the frequency and this multiplies back; the small nudge keeps
  // rounding from reporting one sample too few.
  auto s = static_cast<long long>(std::floor(Position() * clip_->frequency() + 1e-6));
  return static_cast<int>(std::clamp<long long>(s, 0, clip_->samples()));
}

void AudioSource::SetTimeSamples(int samples) {
  if (!clip_) return;
  position_ = static_cast<double>(std::clamp(samples, 0, clip_->samples())) / clip_->frequency();
  // The clock restarts along with the position; otherwise a playing source would add the time
  // since its old start to the new position.
  startClock_ = Now();
  seek_ = true;
  ++generation_;
}

float AudioSource::time() const { return static_cast<float>(Position()); }

void AudioSource::SetTime(float seconds) {
  if (!clip_ || std::isnan(seconds)) return;
  position_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length()));
  startClock_ = Now();
  seek_ = true;
  ++generation_;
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

namespace vexa::host {

namespace {

// Adds samples of `pcm` from clip frame `x` stepping `dx` per output frame, for output frames
// [first, last), into `out`; looping wraps, otherwise it stops at either end. Answers the position
// reached.
double RenderVoice(const AudioPcm& pcm, float* out, int first, int last, double x, double dx, bool loop, float left,
                   float right) {
  const int n = pcm.frames();
  if (n <= 0) return x;
  const int16_t* s = pcm.samples.data();
  const bool stereo = pcm.channels >= 2;
  const int ch = pcm.channels;
  constexpr float kScale = 1.0f / 32768.0f;
  for (int k = first; k < last; ++k, x += dx) {
    if (loop) {
      if (x >= n) x -= n * std::floor(x / n);
      if (x < 0) x += n * std::ceil(-x / n);
      // Adding n to a tiny negative x can round to exactly n, which is past the last frame.
      if (x >= n) x = 0;
    } else if (x < 0 || x >= n) {
      break;
    }
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    int j = i + 1;
    // The last frame blends with the first when looping and with itself otherwise, so the read
    // stays inside the clip.
    if (j >= n) j = loop ? 0 : i;
    const int16_t* a = s + static_cast<ptrdiff_t>(i) * ch;
    const int16_t* b = s + static_cast<ptrdiff_t>(j) * ch;
    const float l = (a[0] + (b[0] - a[0]) * f) * kScale;
    const float r = stereo ? (a[1] + (b[1] - a[1]) * f) * kScale : l;
    out[2 * k] += l * left;
    out[2 * k + 1] += r * right;
  }
  return x;
}

}  // namespace

void AudioSource::Render(float* stereo, int frames, double fromClock, double toClock, float gain) {
  if (frames <= 0 || !(toClock > fromClock)) return;
  const double span = toClock - fromClock;
  // Balance: the centre keeps both sides at full level, a side pan lowers the other one.
  const float level = mute_ ? 0.0f : volume_ * gain;
  // Pan 0.25 gives left 0.75 and right 1.
  const float left = level * std::min(1.0f, 1.0f - pan_), right = level * std::min(1.0f, 1.0f + pan_);
  auto firstFrame = [&](double start) {
    // Turns a clock time into an output frame: a start halfway through an 800-frame block gives
    // 400, and one before the block gives 0.
    return static_cast<int>(std::clamp<double>(std::llround((start - fromClock) / span * frames), 0, frames));
  };

  for (const OneShot& shot : oneShots_) {
    const AudioPcm* pcm = shot.clip->pcm();
    if (!pcm || shot.startClock >= toClock || shot.endClock <= fromClock) continue;
    const int first = firstFrame(shot.startClock);
    const double rate = pcm->frequency;
    const double x = std::max(0.0, fromClock - shot.startClock) * shot.pitch * rate;
    // Clip frames per output frame: 1/60 s rendered as 800 frames from a 24000 Hz clip at pitch 1
    // steps by 0.5.
    const double dx = span * shot.pitch * rate / frames;
    // A backwards shot begins on the last frame, since RenderVoice would stop at once on n.
    RenderVoice(*pcm, stereo, first, frames, shot.pitch < 0 ? pcm->frames() - 1 + x : x, dx, false,
                left * shot.volumeScale, right * shot.volumeScale);
  }

  if (!playing_ || !clip_) {
    renderGeneration_ = generation_;
    return;
  }
  const double length = clip_->length();
  // A continuing voice picks up exactly where the previous block ended, so blocks join without a
  // gap or repeat.
  double start = renderPos_;
  int first = 0;
  if (renderGeneration_ != generation_) {
    renderGeneration_ = generation_;
    first = firstFrame(startClock_);
    // If playback began before this block, the time already passed is skipped; if it begins
    // inside, that term is zero and first delays the sound.
    start = position_ + std::max(0.0, fromClock - startClock_) * pitch_;
  }
  const double end = position_ + (toClock - startClock_) * pitch_;
  // Stored ahead of the returns below, so the next block continues from the right place even if
  // this one draws nothing.
  renderPos_ = end;
  // Also keeps the divisor frames - first above zero.
  if (first >= frames) return;
  double travel = end - start;
  if (loop_ && length > 0) {
    // A loop re-bases its clock at the wrap: take the travel that matches the pitch.
    const double expected = pitch_ * (toClock - std::max(fromClock, startClock_));
    // In a 4 s loop, a block starting at 3.9 may find the re-based end at 0.1. The travel of -3.8
    // gains one length and becomes 0.2.
    travel += length * std::round((expected - travel) / length);
    renderPos_ = std::fmod(end, length);
    if (renderPos_ < 0) renderPos_ += length;
  }
  const AudioPcm* pcm = clip_->pcm();
  if (!pcm) return;
  const double rate = pcm->frequency;
  // The travel is spread evenly over the remaining frames, so the block finishes at the position
  // the clock gives.
  RenderVoice(*pcm, stereo, first, frames, start * rate, travel * rate / (frames - first), loop_, left, right);
}

}  // namespace vexa::host
