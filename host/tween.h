// Handles to tweens and tween sequences. A handle never owns its tween: once the tween has
// completed or been killed every call on the handle is a no-op and IsActive() reads false.
// A Sequence places tweens, intervals and callbacks on one timeline: Append after everything so
// far, Join beside the last appended element, Insert at a given time.
#pragma once

#include <functional>
#include <memory>

#include "host/clone_context.h"
#include "host/ease.h"

namespace vexa::host {

class Component;
class GameObject;
class TweenManager;

namespace detail {
struct TweenNode;
}

class Tween {
 public:
  Tween() = default;
  // A handle copied into an instantiated object comes out empty: the tween belongs to the original.
  Tween(const Tween& other) : node_(CloneContext::Current() ? std::weak_ptr<detail::TweenNode>() : other.node_) {}
  Tween(Tween&&) noexcept = default;
  Tween& operator=(const Tween& other) {
    node_ = CloneContext::Current() ? std::weak_ptr<detail::TweenNode>() : other.node_;
    return *this;
  }
  Tween& operator=(Tween&&) noexcept = default;
  ~Tween() = default;

  Tween& SetEase(Ease ease);
  // Number of plays; -1 repeats for ever (inside a sequence a tween plays once).
  Tween& SetLoops(int loops);
  // Advance on real (unscaled) frame time instead of game time.
  Tween& SetRealTime(bool realTime = true);
  Tween& SetDelay(float seconds);
  // Round every animated value to whole units.
  Tween& SetSnapping(bool snapping = true);
  Tween& OnComplete(std::function<void()> callback);
  // The tween dies silently when this object (or the component's object) is destroyed.
  Tween& SetLink(const GameObject& object);
  Tween& SetLink(const Component& component);

  // Stops the tween where it is; nothing completes and no callback fires.
  void Kill();
  void Pause();
  void Play();
  bool IsActive() const;
  bool IsPlaying() const;
  // Length of one play, delay excluded.
  float Duration() const;

 protected:
  friend class TweenManager;
  friend class Sequence;
  explicit Tween(std::shared_ptr<detail::TweenNode> node) : node_(node) {}
  std::shared_ptr<detail::TweenNode> Lock() const { return node_.lock(); }
  std::weak_ptr<detail::TweenNode> node_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class TweenManager;
  explicit Sequence(std::shared_ptr<detail::TweenNode> node) : Tween(node) {}
  bool Place(float at, const Tween& tween, bool isAppend);
};

}  // namespace vexa::host
