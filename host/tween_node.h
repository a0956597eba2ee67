// Internal state of one tween, interval, callback or sequence on a timeline. Only the tween
// handles and the TweenManager touch it; game code uses Tween and Sequence.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/ease.h"
#include "host/life_token.h"

namespace vexa::host {
class Behaviour;
}

namespace vexa::host::detail {

struct TweenNode {
  enum class Kind { Value, Interval, Callback, Sequence };

  Kind kind = Kind::Interval;
  float duration = 0.0f;
  float delay = 0.0f;
  Ease ease = Ease::Linear;
  int loops = 1;
  bool realTime = false;
  bool snapping = false;
  bool paused = false;
  bool killed = false;
  bool nested = false;
  bool started = false;   // start values captured (once per life)
  bool complete = false;
  bool completeFired = false;
  int createdFrame = 0;
  TweenNode* parent = nullptr;
  std::vector<LifePtr> links;
  Behaviour* owner = nullptr;  // the behaviour whose code made it; callbacks run as that behaviour
  LifePtr ownerLife;

  // Value tweens: capture the start value, then apply eased progress 0..1.
  std::function<void()> capture;
  std::function<void(float eased, bool snap)> apply;
  // Callback elements.
  std::function<void()> callback;
  std::function<void()> onComplete;

  // Sequences.
  struct Child {
    float at = 0.0f;
    std::shared_ptr<TweenNode> node;
    bool fired = false;  // callbacks and completion, per play
  };
  std::vector<Child> children;
  float lastPlacedAt = 0.0f;

  // Playback.
  double time = 0.0;    // since this node's start, delay included
  int loop = 0;         // current play
  double local = 0.0;   // time within the current play

  bool Dead() const {
    for (const TweenNode* n = this; n; n = n->parent) {
      if (n->killed) return true;
      for (const auto& l : n->links) {
        if (!l->alive) return true;
      }
    }
    return false;
  }
  // Delay plus all plays; a negative loop count means "for ever".
  double TotalLength() const { return loops < 0 ? 1e300 : delay + static_cast<double>(duration) * loops; }
};

}  // namespace vexa::host::detail
