/*
 * Derives a video's position on demand from time_ and startClock_, the clock reading at which
 * time_ held, so no per-frame sum builds up. Pausing or changing speed first folds the elapsed
 * play into time_. Advance detects the end, wraps or stops the video, then calls the listeners.
 */
#include "host/video_player.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/media_system.h"

namespace vexa::host {

VideoPlayer::VideoPlayer() { MediaSystem::Ensure(); }

VideoPlayer::VideoPlayer(const VideoPlayer& original)
    : Behaviour(original),
      clip_(original.clip_),
      length_(original.length_),
      speed_(original.speed_),
      looping_(original.looping_) {
  MediaSystem::Ensure();
}

double VideoPlayer::Now() {
  Engine* e = Engine::TryCurrent();
  return e ? e->time().unscaledTime() : 0.0;
}

// With time_ 2, speed 1.5 and 4 seconds elapsed, this gives 8; it can exceed length_ until Advance
// runs.
double VideoPlayer::Raw() const { return playing_ ? time_ + (Now() - startClock_) * speed_ : time_; }

void VideoPlayer::Rebase() {
  // Raw reads startClock_, so time_ must be updated first.
  time_ = Raw();
  startClock_ = Now();
}

bool VideoPlayer::isPlaying() const { return playing_ && (looping_ || Raw() + 1e-6 < length_); }

double VideoPlayer::time() const {
  double t = Raw();
  if (looping_ && length_ > 0) return std::fmod(t, static_cast<double>(length_));
  return std::min(t, static_cast<double>(length_));
}

void VideoPlayer::SetClip(std::string name, float lengthSeconds) {
  clip_ = std::move(name);
  length_ = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f;
  playing_ = false;
  time_ = 0.0;
}

void VideoPlayer::Play() {
  if (clip_.empty()) {
    LogWarning("VideoPlayer on \"" + gameObject().name() + "\": Play without a clip");
    return;
  }
  if (playing_) return;
  if (time_ + 1e-6 >= length_) time_ = 0.0;  // a video that reached its end plays again from the start
  startClock_ = Now();
  playing_ = true;
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  Rebase();
  playing_ = false;
}

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0.0;
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::SetPlaybackSpeed(float value) {
  // Without this, seconds already played would be recounted at the new speed: 4 seconds at speed 1
  // would jump to 8 at speed 2.
  if (playing_) Rebase();
  speed_ = std::isfinite(value) && value > 0 ? value : 0.0f;
}

void VideoPlayer::SetTime(double seconds) {
  if (std::isnan(seconds)) return;
  time_ = std::clamp(seconds, 0.0, static_cast<double>(length_));
  startClock_ = Now();
}

void VideoPlayer::AddLoopPointReachedListener(const Behaviour& owner, std::function<void(VideoPlayer&)> listener) {
  if (listener) listeners_.push_back({owner.lifeToken(), &owner, std::move(listener)});
}

void VideoPlayer::Advance(float /*realDt*/) {
  if (!playing_ || !isActiveAndEnabled()) return;
  double t = Raw();
  // Summed float frame times get a small tolerance so the end does not slip a frame.
  if (t + 1e-6 < length_) return;
  int ends = 1;
  if (looping_ && length_ > 0) {
    double L = length_;
    // One long frame can pass several ends: length 2 and t 5 give n = 2, two calls and time_ 1.
    // The cap limits only the calls, and max absorbs a slightly negative remainder from the
    // tolerance.
    double n = std::floor((t + 1e-6) / L);
    ends = static_cast<int>(std::min(n, 1000.0));
    time_ = std::max(0.0, t - n * L);
    startClock_ = Now();
  } else {
    time_ = length_;
    playing_ = false;
  }
  endCount_ += ends;
  // Position and playing_ are settled by now, so a listener can call Play or SetTime and have it
  // stick.
  World& world = Engine::Current().world();
  for (int i = 0; i < ends; ++i) {
    // Listeners may add or drop listeners; the ones present at the end are called.
    auto listeners = listeners_;
    for (auto& l : listeners) {
      // Tested just before each call, since an earlier listener may have destroyed this owner.
      if (!l.owner->alive) continue;
      world.Invoke(const_cast<Behaviour&>(*l.ownerBehaviour), "video end", [&l, this] { l.call(*this); });
    }
  }
}

}  // namespace vexa::host
