/*
 * Keeps named clip lengths and runs a clock over the clip chosen by Play. Advance moves that clock
 * and, at the clip's length, wraps or stops it. The current clip is held by name and looked up on
 * each advance, so AddClip may grow the list or change a length during play.
 */
#include "host/clip_player.h"

#include <cmath>

#include "host/game_object.h"
#include "host/log.h"
#include "host/media_system.h"

namespace vexa::host {

ClipPlayer::ClipPlayer() { MediaSystem::Ensure(); }

ClipPlayer::ClipPlayer(const ClipPlayer& original)
    : Behaviour(original), clips_(original.clips_), speed_(original.speed_), updateMode_(original.updateMode_) {
  MediaSystem::Ensure();
}

void ClipPlayer::AddClip(std::string name, float lengthSeconds, bool loop) {
  // A clip of length 0 ends on the first Advance that gets past the pause and enabled checks, even
  // if it loops.
  float length = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f;
  for (auto& c : clips_) {
    if (c.name == name) {
      c.length = length;
      c.loop = loop;
      return;
    }
  }
  clips_.push_back({std::move(name), length, loop});
}

const ClipPlayer::Clip* ClipPlayer::Find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

bool ClipPlayer::HasClip(std::string_view name) const { return Find(name) != nullptr; }

std::optional<float> ClipPlayer::ClipLength(std::string_view name) const {
  if (const Clip* c = Find(name)) return c->length;
  return std::nullopt;
}

bool ClipPlayer::Play(std::string_view name) {
  if (!Find(name)) {
    LogWarning("ClipPlayer on \"" + gameObject().name() + "\": no clip \"" + std::string(name) + "\"");
    return false;
  }
  current_ = std::string(name);
  time_ = 0.0;
  playing_ = true;
  ++playCount_;
  return true;
}

void ClipPlayer::Stop() { playing_ = false; }

// At speed 0 the time stands still, yet a clip of nonzero length still counts as playing.
void ClipPlayer::SetSpeed(float value) { speed_ = std::isfinite(value) && value > 0 ? value : 0.0f; }

void ClipPlayer::Advance(float gameDt, float realDt) {
  if (!playing_ || paused_ || !isActiveAndEnabled()) return;
  const Clip* c = Find(current_);
  if (!c) {
    playing_ = false;
    return;
  }
  time_ += static_cast<double>(updateMode_ == AnimatorUpdateMode::Normal ? gameDt : realDt) * speed_;
  // Summed float frame times get a small tolerance so a clip does not outlast its length by a frame.
  if (time_ + 1e-6 >= c->length) {
    // The length check keeps fmod from dividing by zero, which would turn the time into NaN.
    if (c->loop && c->length > 0) {
      // Keeps the overshoot: with length 2, a time of 2.1 becomes 0.1.
      time_ = std::fmod(time_, static_cast<double>(c->length));
    } else {
      time_ = c->length;
      playing_ = false;
    }
  }
}

}  // namespace vexa::host
