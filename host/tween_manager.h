// Runs every tween of one engine in frame step 7, on game time unless a tween asks for real time.
// A tween's start value is taken when it starts (not when it is built), leftover time carries from
// one element of a sequence into the next, and a tween created in frame N first moves in frame
// N+1. KillAll, PauseAll and PlayAll act on the tweens that exist when called; a kill completes
// nothing and is safe inside any tween callback. Each new tween is linked to the behaviour whose
// code created it and dies with that behaviour's object (so a scene change cuts its tweens off).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/color.h"
#include "host/tween.h"
#include "host/vec3.h"

namespace vexa::host {

class Engine;
class Transform;

namespace detail {
struct TweenNode;
}

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
  Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  // Colour tween that changes only the alpha channel.
  Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration);

  Tween Move(Transform& target, Vec3 endWorld, float duration);
  Tween MoveLocal(Transform& target, Vec3 endLocal, float duration);
  Tween Scale(Transform& target, Vec3 endLocalScale, float duration);
  Tween RotateLocal(Transform& target, Vec3 endLocalEuler, float duration);
  // Jitters the local position around where it was when the shake started and puts it back at
  // the end: `vibrato` moves per second, each within `randomness` degrees of reversing the last.
  Tween ShakePosition(Transform& target, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);

  Tween DelayedCall(float delay, std::function<void()> callback);
  Sequence CreateSequence();

  void PauseAll();
  void PlayAll();
  void KillAll();
  // Number of live top-level tweens.
  int activeCount() const;

  // Frame step 7.
  void Update(float gameDt, float realDt);
  // Shutdown: drops everything without callbacks.
  void Clear();

 private:
  std::shared_ptr<detail::TweenNode> NewNode();
  void Render(detail::TweenNode& node, double t);
  void RenderPlay(detail::TweenNode& node, double from, double to);
  void RenderSequenceAt(detail::TweenNode& node, double at);
  void ResetPlay(detail::TweenNode& node);
  void Fire(const std::function<void()>& callback, const detail::TweenNode& node);

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenNode>> active_;
};

}  // namespace vexa::host
