/*
 * Builds the camera's local position in Update from an absolute place, set by the start move, the
 * bobbing or the Shake countdown, plus an offset that tweens give to a helper object. A playing
 * start move shuts out the other two, and its countdown waits; otherwise the shake is put last and
 * overrides the bobbing. appliedOffset_ remembers what was added, so it can be taken out before a
 * rest position is read or a new offset goes in.
 */
#include "fx/camera_controller.h"

#include <cmath>

#include "fx/effect_random.h"
#include "host/clip_player.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/mathf.h"
#include "host/transform.h"

namespace vexa {

void CameraController::Awake() { rnd_ = EffectRandom(*this); }

void CameraController::Start() { TakeRest(); }

void CameraController::TakeRest() {
  // The level flow may start the opening move before this camera's own Start.
  if (restTaken_) return;
  // The first caller wins: without this flag, a Start that runs after LevelStartAnimation would
  // record the displaced position as rest.
  restTaken_ = true;
  startMovementPos_ = transform().localPosition();
  initialPos_ = startMovementPos_;
}

float CameraController::Envelope(float remaining, float duration, int options) {
  const float half = duration * 0.5f;
  if (!(half > 0.0f)) return 1.0f;
  const bool firstHalf = remaining > half;
  const bool eased = (options & (firstHalf ? ShakeTransitionIn : ShakeTransitionOut)) != 0;
  if (!eased) return 1.0f;
  return host::Mathf::Clamp01(1.0f - std::fabs((half - remaining) / half));
}

void CameraController::Shake(float amount, float duration, int options) {
  // The running shake's rest position stays: taking the displaced position instead would leave the
  // camera off centre once the overlapping shakes are over.
  if (!shake_) initialPos_ = startMoving_ ? startMovementPos_ : transform().localPosition() - appliedOffset_;
  shakeOptions_ = options;
  shakeAmount = amount;
  shake_ = true;
  shakeTime_ = duration;
  // Half the full length is kept apart because shakeTime_ runs down; Update doubles it again for
  // Envelope.
  shakeTime2_ = duration * 0.5f;
}

void CameraController::Update() {
  host::Engine& engine = host::Engine::Current();
  host::Transform& t = transform();
  const host::Vec3 offset = TweenShakeOffset();
  // Where the camera's own effects put it this frame, if anywhere; the tween shakes' offset is added.
  bool placed = false;
  host::Vec3 place;
  auto put = [&](host::Vec3 at) {
    placed = true;
    place = at;
  };
  const auto* player = gameObject().GetComponent<host::ClipPlayer>();
  if (startMoving_ && player && player->IsPlaying(kStartClip)) {
    const float length = GetStartAnimationDuration();
    const float k = length > 0.0f ? host::Mathf::Clamp01(player->time() / length) : 1.0f;
    // Ease out: a swift start that settles gently at rest.
    const float left = (1.0f - k) * (1.0f - k);
    // Halfway through the clip `left` is 0.25, so a quarter of the offset remains; a zero length
    // gives k = 1, which is rest.
    put(startMovementPos_ + startAnimationOffset * left);
  } else {
    if (startMoving_) {
      startMoving_ = false;
      put(startMovementPos_);
    }
    if (bounceMovement && bounceTime > 0.0f) {
      const float phase = static_cast<float>(engine.time().time()) / bounceTime;
      // The sign of a delta is dropped: x and z swing below rest, y above it. With bounceTime 2 at
      // time 3 the phase is 1.5, which a delta of 1 folds back to 0.5.
      auto bob = [phase](float delta) { return host::Mathf::Approximately(delta, 0.0f) ? 0.0f : host::Mathf::PingPong(phase, std::fabs(delta)); };
      const host::Vec3 p{bob(movementDelta.x), bob(movementDelta.y), bob(movementDelta.z)};
      put({startMovementPos_.x - p.x, startMovementPos_.y + p.y, startMovementPos_.z - p.z});
    }
    if (shake_ && !(isHeld && isHeld())) {
      const float step = engine.time().fixedDeltaTime();
      // A thousandth of a step of rounding left over is no step: 0.6 s lasts 30 steps, not 31.
      if (shakeTime_ <= step * 1e-3f) {
        shake_ = false;
        put(initialPos_);
      } else {
        const float e = Envelope(shakeTime_, shakeTime2_ * 2.0f, shakeOptions_);
        put(initialPos_ + rnd_.insideUnitSphere() * (shakeAmount * e));
        shakeTime_ -= step;
      }
    }
  }
  if (placed) {
    t.SetLocalPosition(place + offset);
  } else if (offset != appliedOffset_) {
    // With no absolute place this frame, the old offset is swapped for the new one: going from 0.1
    // to 0.3 moves the camera by 0.2, so offsets never pile up.
    t.SetLocalPosition(t.localPosition() - appliedOffset_ + offset);
  }
  appliedOffset_ = offset;
}

host::Tween CameraController::ShakeTween(float duration, host::Vec3 strength, int vibrato, float randomness,
                                         bool fadeOut) {
  if (!tweenShakeOffset_) tweenShakeOffset_ = host::GameObject::Create("CameraShakeOffset");
  host::Tween shake = host::Engine::Current().tweens().ShakePosition(tweenShakeOffset_->transform(), duration, strength,
                                                                     vibrato, randomness, fadeOut);
  tweenShakes_.push_back(shake);
  return shake;
}

host::Vec3 CameraController::TweenShakeOffset() {
  std::erase_if(tweenShakes_, [](const host::Tween& shake) { return !shake.IsActive(); });
  host::GameObject* holder = tweenShakeOffset_.get();
  if (holder == nullptr) return {};
  // A tween killed midway leaves its last offset in the holder; clearing it brings the camera back
  // and lets the next shake start from zero.
  if (tweenShakes_.empty()) holder->transform().SetLocalPosition({});
  return holder->transform().localPosition();
}

void CameraController::LevelStartAnimation() {
  if (auto* player = gameObject().GetComponent<host::ClipPlayer>(); player && player->HasClip(kStartClip)) {
    TakeRest();
    player->Play(kStartClip);
    startMoving_ = startAnimationOffset != host::Vec3();
    // Placed at once, so the camera does not wait at rest for the next Update.
    if (startMoving_) transform().SetLocalPosition(startMovementPos_ + startAnimationOffset);
  }
}

float CameraController::GetStartAnimationDuration() const {
  if (auto* player = gameObject().GetComponent<host::ClipPlayer>()) return player->ClipLength(kStartClip).value_or(0.0f);
  return 0.0f;
}

}  // namespace vexa
