/*
 * Configures tween nodes through weak handles and lays out sequence timelines. Each call locks the
 * node and does nothing if it is gone; the settings it writes are read later by TweenManager's
 * update. Appends, joins, inserts and callbacks all go through Place, which adopts the child and
 * extends the sequence, and a sequence accepts layout changes only until it has started.
 */
#include "host/tween.h"

#include <algorithm>

#include "host/component.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/tween_node.h"

namespace vexa::host {

using detail::TweenNode;

Tween& Tween::SetEase(Ease ease) {
  if (auto n = Lock()) n->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops) {
  // Any negative count becomes -1, and 0 becomes 1.
  if (auto n = Lock(); n && !n->started) n->loops = n->nested ? 1 : (loops < 0 ? -1 : std::max(1, loops));
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (auto n = Lock()) n->realTime = realTime;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto n = Lock(); n && !n->started && !n->nested) n->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (auto n = Lock()) n->snapping = snapping;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto n = Lock()) n->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetLink(const GameObject& object) {
  if (auto n = Lock()) n->links.push_back(object.lifeToken());
  return *this;
}

Tween& Tween::SetLink(const Component& component) {
  if (auto n = Lock()) n->links.push_back(component.lifeToken());
  return *this;
}

void Tween::Kill() {
  // Only sets a flag; the manager drops the node at the end of an update.
  if (auto n = Lock()) n->killed = true;
}

void Tween::Pause() {
  if (auto n = Lock()) n->paused = true;
}

void Tween::Play() {
  if (auto n = Lock()) n->paused = false;
}

bool Tween::IsActive() const {
  auto n = Lock();
  return n && !n->complete && !n->Dead();
}

bool Tween::IsPlaying() const {
  auto n = Lock();
  return n && !n->complete && !n->Dead() && !n->paused;
}

float Tween::Duration() const {
  auto n = Lock();
  return n ? n->duration : 0.0f;
}

bool Sequence::Place(float at, const Tween& tween, bool isAppend) {
  auto seq = Lock();
  auto child = tween.Lock();
  if (!seq || !child || seq->Dead() || child->Dead()) return false;
  if (seq->started) {
    LogWarning("A running tween sequence cannot take new elements");
    return false;
  }
  // A child can have one parent, and one that has started has already captured its start value.
  if (child->nested || child->started || child == seq) return false;
  for (TweenNode* p = seq.get(); p; p = p->parent) {
    if (p == child.get()) return false;  // would make a cycle
  }
  child->nested = true;
  child->parent = seq.get();
  // An endless child would give the timeline no finite length, so it plays once; a finite count
  // set earlier is kept.
  if (child->loops < 0) child->loops = 1;
  at = std::max(0.0f, at);
  TweenNode::Child entry{at, child, false};
  // upper_bound places equal times after existing entries, so elements at the same time run in the
  // order they were placed.
  auto pos = std::upper_bound(seq->children.begin(), seq->children.end(), at,
                              [](float t, const TweenNode::Child& c) { return t < c.at; });
  seq->children.insert(pos, std::move(entry));
  // In a 2 s sequence, a 1 s child placed at 1.5 extends it to 2.5 s; placed at 0.5 it changes
  // nothing.
  seq->duration = std::max(seq->duration, static_cast<float>(at + child->TotalLength()));
  if (isAppend) seq->lastPlacedAt = at;
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto seq = Lock()) Place(seq->duration, tween, true);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // After appending A (1 s) and B (2 s), the anchor is B's start, so a joined tween starts at 1 s.
  // Join leaves the anchor alone, so several joins share it.
  if (auto seq = Lock()) Place(seq->lastPlacedAt, tween, false);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  Place(atSeconds, tween, false);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto seq = Lock(); seq && !seq->started) {
    // The anchor becomes the start of the gap, so a following Join runs during the interval.
    seq->lastPlacedAt = seq->duration;
    seq->duration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto seq = Lock(); seq && !seq->started) {
    float s = std::max(0.0f, seconds);
    // Shifting all children equally keeps the list sorted by time.
    for (auto& c : seq->children) c.at += s;
    seq->duration += s;
    seq->lastPlacedAt += s;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto seq = Lock()) InsertCallback(seq->duration, std::move(callback));
  if (auto seq = Lock(); seq && !seq->children.empty()) seq->lastPlacedAt = seq->duration;
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  auto seq = Lock();
  if (!seq || seq->started) return *this;
  auto node = std::make_shared<TweenNode>();
  node->kind = TweenNode::Kind::Callback;
  node->callback = std::move(callback);
  node->createdFrame = seq->createdFrame;
  // The handle is weak, so the local pointer keeps the node alive until Place stores it in the
  // sequence.
  Place(atSeconds, Tween(node), false);
  return *this;
}

}  // namespace vexa::host
