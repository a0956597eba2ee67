/*
 * Creates tweens and advances them once per update. The factories fill a node with closures:
 * capture reads the start value when the tween first runs, and apply writes the value for an eased
 * progress. Update renders each top-level node at its accumulated time; Render splits that time
 * into plays, and for a sequence RenderPlay and RenderSequenceAt recurse into the children.
 * Killing and pausing only set flags that a later update acts on. Handles are weak, so nodes are
 * kept alive by the active list or by the sequence that adopted them.
 */
#include "host/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "host/behaviour.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/mathf.h"
#include "host/transform.h"
#include "host/tween_node.h"

namespace vexa::host {

using detail::TweenNode;

namespace {

// Frame times are floats summed in doubles; an element that ends within this of "now" has ended.
constexpr double kEps = 1e-6;

Vec3 Snap(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}

TweenManager::~TweenManager() = default;

std::shared_ptr<TweenNode> TweenManager::NewNode() {
  auto node = std::make_shared<TweenNode>();
  node->createdFrame = engine_.time().frameCount();
  // A tween made inside a behaviour's callback is tied to it: its callbacks run as that behaviour,
  // and it is linked to the life of the behaviour's object.
  if (Behaviour* b = engine_.currentBehaviour()) {
    node->owner = b;
    node->ownerLife = b->lifeToken();
    node->links.push_back(b->gameObject().lifeToken());
  }
  active_.push_back(node);
  return node;
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  auto node = NewNode();
  node->kind = TweenNode::Kind::Value;
  node->duration = std::max(0.0f, duration);
  // The start value is shared by both closures and read on the first render, not at creation, so a
  // tween appended to a sequence begins wherever the earlier ones left the value.
  auto start = std::make_shared<float>(0.0f);
  node->capture = [getter = std::move(getter), start] { *start = getter(); };
  node->apply = [setter = std::move(setter), start, end](float e, bool snap) {
    // Unclamped, so an ease that overshoots passes the end: from 0 to 10, an eased value of 1.1
    // gives 11.
    float v = Mathf::LerpUnclamped(*start, end, e);
    setter(snap ? std::round(v) : v);
  };
  return Tween(node);
}

Tween TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
  auto node = NewNode();
  node->kind = TweenNode::Kind::Value;
  node->duration = std::max(0.0f, duration);
  auto start = std::make_shared<Vec3>();
  node->capture = [getter = std::move(getter), start] { *start = getter(); };
  node->apply = [setter = std::move(setter), start, end](float e, bool snap) {
    Vec3 v = Vec3::LerpUnclamped(*start, end, e);
    setter(snap ? Snap(v) : v);
  };
  return Tween(node);
}

Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  auto node = NewNode();
  node->kind = TweenNode::Kind::Value;
  node->duration = std::max(0.0f, duration);
  auto start = std::make_shared<Color>();
  node->capture = [getter = std::move(getter), start] { *start = getter(); };
  node->apply = [setter = std::move(setter), start, end](float e, bool) {
    setter(Color::LerpUnclamped(*start, end, e));
  };
  return Tween(node);
}

Tween TweenManager::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration) {
  auto node = NewNode();
  node->kind = TweenNode::Kind::Value;
  node->duration = std::max(0.0f, duration);
  auto start = std::make_shared<float>(0.0f);
  // The getter is copied here, not moved, because apply needs it as well.
  node->capture = [getter, start] { *start = getter().a; };
  // Only alpha moves: the colour is re-read each time so a colour tween running beside it is kept.
  node->apply = [getter, setter = std::move(setter), start, endAlpha](float e, bool) {
    Color c = getter();
    c.a = Mathf::LerpUnclamped(*start, endAlpha, e);
    setter(c);
  };
  return Tween(node);
}

Tween TweenManager::Move(Transform& target, Vec3 endWorld, float duration) {
  Transform* t = &target;
  Tween tween = To([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, endWorld, duration);
  // The closures hold a raw pointer to the transform; this link is what ends the tween when the
  // target's object is destroyed.
  tween.SetLink(target.gameObject());
  return tween;
}

Tween TweenManager::MoveLocal(Transform& target, Vec3 endLocal, float duration) {
  Transform* t = &target;
  Tween tween = To([t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, endLocal, duration);
  tween.SetLink(target.gameObject());
  return tween;
}

Tween TweenManager::Scale(Transform& target, Vec3 endLocalScale, float duration) {
  Transform* t = &target;
  Tween tween = To([t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, endLocalScale, duration);
  tween.SetLink(target.gameObject());
  return tween;
}

Tween TweenManager::RotateLocal(Transform& target, Vec3 endLocalEuler, float duration) {
  auto node = NewNode();
  node->kind = TweenNode::Kind::Value;
  node->duration = std::max(0.0f, duration);
  Transform* t = &target;
  auto start = std::make_shared<Quaternion>();
  Quaternion end = Quaternion::Euler(endLocalEuler);
  node->capture = [t, start] { *start = t->localRotation(); };
  // Interpolates between two orientations rather than angle by angle, and ignores snapping.
  node->apply = [t, start, end](float e, bool) { t->SetLocalRotation(Quaternion::Slerp(*start, end, e)); };
  node->links.push_back(target.gameObject().lifeToken());
  return Tween(node);
}

Tween TweenManager::ShakePosition(Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
  auto node = NewNode();
  node->kind = TweenNode::Kind::Value;
  node->duration = std::max(0.0f, duration);
  Transform* t = &target;
  struct State {
    Vec3 origin;
    std::vector<Vec3> points;  // offsets to pass through; the last is zero (back at the origin)
  };
  auto state = std::make_shared<State>();
  Engine* engine = &engine_;
  node->capture = [t, state, engine, duration, strength, vibrato, randomness, fadeOut] {
    state->origin = t->localPosition();
    // `vibrato` is points per second: 10 over 0.5 s gives 5 points, of which four are random
    // offsets and the last is the return to the origin.
    int count = std::max(1, static_cast<int>(std::lround(std::max(1, vibrato) * duration)));
    Random& rng = engine->random();
    Vec3 dir = rng.onUnitSphere();
    state->points.clear();
    for (int k = 0; k < count - 1; ++k) {
      if (k > 0) {
        // Mostly reverse the last direction, turned by up to `randomness` degrees.
        Quaternion turn = Quaternion::AngleAxis(rng.Range(-randomness, randomness), rng.onUnitSphere());
        dir = (turn * -dir).normalized();
      }
      // With 5 points the four offsets are scaled by 1, 0.8, 0.6 and 0.4, before the final zero.
      float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(count) : 1.0f;
      state->points.push_back(Vec3::Scale(dir, strength) * fade);
    }
    state->points.push_back(Vec3::zero());
  };
  node->apply = [t, state](float e, bool snap) {
    const auto& pts = state->points;
    // Progress is spread evenly over the points: with 5 of them, 0.5 gives 2.5, which is halfway
    // from the second point to the third.
    float s = e * static_cast<float>(pts.size());
    auto seg = std::min(static_cast<size_t>(s), pts.size() - 1);
    float frac = Mathf::Clamp01(s - static_cast<float>(seg));
    // An ease that overshoots is held on the last point, so the shake ends at its origin.
    if (e >= 1.0f) {
      seg = pts.size() - 1;
      frac = 1.0f;
    }
    Vec3 from = seg == 0 ? Vec3::zero() : pts[seg - 1];
    Vec3 v = state->origin + Vec3::LerpUnclamped(from, pts[seg], frac);
    t->SetLocalPosition(snap ? Snap(v) : v);
  };
  node->links.push_back(target.gameObject().lifeToken());
  return Tween(node);
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback) {
  auto node = NewNode();
  node->kind = TweenNode::Kind::Interval;
  node->duration = std::max(0.0f, delay);
  // Kept apart from onComplete, so a later OnComplete on the handle adds a second callback instead
  // of replacing this one.
  node->callback = std::move(callback);
  return Tween(node);
}

Sequence TweenManager::CreateSequence() {
  auto node = NewNode();
  node->kind = TweenNode::Kind::Sequence;
  return Sequence(node);
}

void TweenManager::PauseAll() {
  for (auto& n : active_) {
    // Children follow their sequence, because Update checks the pause flag on top-level nodes
    // only.
    if (!n->nested) n->paused = true;
  }
}

void TweenManager::PlayAll() {
  for (auto& n : active_) {
    if (!n->nested) n->paused = false;
  }
}

void TweenManager::KillAll() {
  // Only flags: the update loop may be walking these very tweens (a callback calling KillAll).
  for (auto& n : active_) {
    if (!n->nested) n->killed = true;
  }
}

int TweenManager::activeCount() const {
  // Finished and dead nodes stay in the list until an update erases them, so they must be filtered
  // out here.
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const auto& n) {
    return !n->nested && !n->complete && !n->Dead();
  }));
}

void TweenManager::Clear() { active_.clear(); }

void TweenManager::Fire(const std::function<void()>& callback, const TweenNode&) {
  if (callback) callback();
}

// Rewinds the children for another play. `started` is left set, so the captured start values are
// reused and each play begins from the same place.
void TweenManager::ResetPlay(TweenNode& node) {
  node.local = 0.0;
  for (auto& c : node.children) {
    c.fired = false;
    TweenNode& child = *c.node;
    child.time = 0.0;
    child.loop = 0;
    child.complete = false;
    child.completeFired = false;
    ResetPlay(child);
  }
}

void TweenManager::Render(TweenNode& n, double t) {
  if (n.complete || n.Dead()) return;
  n.time = t;
  // Nothing is captured during the delay, so the start value is the one found when the delay ends.
  if (t + kEps < n.delay) return;
  double tt = std::max(0.0, t - n.delay);
  if (!n.started) {
    n.started = true;
    if (n.capture) n.capture();
    // The getter is outside code and may have killed the tween or destroyed its target.
    if (n.Dead()) return;
  }
  // A play without length is rendered once and completes whatever its loop count; an endless one
  // would otherwise never use up the time.
  if (n.duration <= 0.0f) {
    RenderPlay(n, n.local, 0.0);
    if (!n.Dead()) n.complete = true;
    return;
  }
  // Plays run one after another; time beyond the end of one play carries into the next.
  for (int guard = 0; guard < 1000000; ++guard) {
    // With 1 s plays and 2.3 s elapsed in one step, plays 0 and 1 are each rendered to their end
    // and play 2 is rendered at 0.3 s.
    double within = tt - static_cast<double>(n.loop) * n.duration;
    if (within + kEps < n.duration) {
      RenderPlay(n, n.local, within);
      n.local = within;
      return;
    }
    // Rendering the full length applies the end value and fires remaining children before the
    // rewind.
    RenderPlay(n, n.local, n.duration);
    if (n.Dead()) return;
    bool last = n.loops >= 0 && n.loop + 1 >= n.loops;
    if (last) {
      n.complete = true;
      return;
    }
    ++n.loop;
    ResetPlay(n);
  }
}

void TweenManager::RenderPlay(TweenNode& n, double from, double to) {
  switch (n.kind) {
    case TweenNode::Kind::Value: {
      float p = n.duration > 0.0f ? static_cast<float>(to / n.duration) : 1.0f;
      if (n.apply) n.apply(Evaluate(n.ease, Mathf::Clamp01(p)), n.snapping);
      return;
    }
    case TweenNode::Kind::Interval:
    case TweenNode::Kind::Callback:
      return;
    case TweenNode::Kind::Sequence: {
      // Stop at every start and end inside the step, so elements see each other's effects in
      // timeline order (a callback at 1 s sees a tween that ended at 0.5 s at its end value).
      std::vector<double> marks;
      for (const auto& c : n.children) {
        // For a step from 0 to 1.2 s with a tween ending at 0.5 s and a callback at 1 s, the stops
        // are 0.5, 1 and finally 1.2. Marks at the edges are left out, since the step's end is
        // rendered below and its start belonged to the previous step.
        double a = c.at, e = std::min<double>(c.at + c.node->TotalLength(), n.duration);
        if (a > from + kEps && a < to - kEps) marks.push_back(a);
        if (e > from + kEps && e < to - kEps) marks.push_back(e);
      }
      std::sort(marks.begin(), marks.end());
      for (double m : marks) {
        RenderSequenceAt(n, m);
        if (n.Dead()) return;
      }
      RenderSequenceAt(n, to);
      return;
    }
  }
}

void TweenManager::RenderSequenceAt(TweenNode& n, double at) {
  for (size_t i = 0; i < n.children.size(); ++i) {
    if (n.Dead()) return;
    // The reference survives callbacks, because a sequence that has started refuses new elements.
    auto& c = n.children[i];
    if (c.fired || at + kEps < c.at) continue;
    TweenNode& child = *c.node;
    if (child.kind == TweenNode::Kind::Callback) {
      // Stays set until the next play, so the callback runs once even when several marks pass over
      // it.
      c.fired = true;
      if (!child.killed) Fire(child.callback, child);
      continue;
    }
    if (child.Dead()) {
      c.fired = true;  // its target is gone: skip it, the rest of the sequence goes on
      continue;
    }
    // Capped at the child's length, so a late step lands exactly on its end.
    Render(child, std::min(at - c.at, child.TotalLength()));
    if (child.complete && !c.fired) {
      c.fired = true;
      if (child.callback) Fire(child.callback, child);
      if (!child.Dead() && child.onComplete) Fire(child.onComplete, child);
    }
  }
}

void TweenManager::Update(float gameDt, float realDt) {
  int frame = engine_.time().frameCount();
  size_t count = active_.size();  // tweens made during this update start next frame
  for (size_t i = 0; i < count; ++i) {
    // Own the node while it runs: a callback that creates a tween can reallocate the list.
    std::shared_ptr<TweenNode> node = active_[i];
    if (node->nested || node->complete) continue;
    if (node->Dead()) {
      node->killed = true;
      continue;
    }
    // A tween made earlier in this same frame waits as well and first moves on the next one.
    if (node->paused || node->createdFrame >= frame) continue;
    double dt = node->realTime ? realDt : gameDt;
    // The owner pointer is used only while its life token is alive; otherwise the tween runs
    // without an owner.
    Behaviour* owner = (node->ownerLife && node->ownerLife->alive) ? node->owner : nullptr;
    bool finished = false;
    engine_.world().InvokeAs(owner, "tween", [&] {
      Render(*node, node->time + dt);
      if (node->complete && !node->completeFired && !node->Dead()) {
        node->completeFired = true;
        if (node->callback) node->callback();
        // The first callback may have killed the tween, so that is checked again before this one.
        if (!node->Dead() && node->onComplete) node->onComplete();
      }
      finished = true;
    });
    if (!finished) node->killed = true;  // an exception escaped; do not run it again
  }
  // Erasing after the loop keeps its indices valid. Nested nodes leave the list here but live on
  // in their sequence's child entries.
  std::erase_if(active_, [](const std::shared_ptr<TweenNode>& n) { return n->nested || n->complete || n->Dead(); });
}

}  // namespace vexa::host
