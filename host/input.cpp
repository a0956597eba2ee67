/*
 * Collects injected events in per-frame batches, and Snapshot turns the front batch into the
 * finger states, touches, pointer events and pressed keys that the getters then read. Injection
 * touches only the queue, so the current frame's answers hold until the next Snapshot. A finger
 * carries its held state, position and press order from frame to frame, while its down, up and
 * canceled flags last for one snapshot.
 */
#include "host/input.h"

#include <algorithm>

namespace vexa::host {

// framesAhead counts from the next Snapshot: 0 is the batch it takes, 1 the one after. Missing
// batches are added empty, so asking for 1 on an empty queue creates two.
std::vector<Input::Event>& Input::Batch(size_t framesAhead) {
  while (queue_.size() <= framesAhead) queue_.emplace_back();
  return queue_[framesAhead];
}

void Input::Press(Vec2 position, int fingerId) { Batch(0).push_back({Event::kPress, fingerId, position}); }
void Input::MoveTo(Vec2 position, int fingerId) { Batch(0).push_back({Event::kMove, fingerId, position}); }
void Input::Release(int fingerId) { Batch(0).push_back({Event::kRelease, fingerId, {}}); }
void Input::Cancel(int fingerId) { Batch(0).push_back({Event::kCancel, fingerId, {}}); }

void Input::Tap(Vec2 position, int fingerId) {
  Batch(0).push_back({Event::kPress, fingerId, position});
  Batch(1).push_back({Event::kRelease, fingerId, {}});
}

void Input::Hover(Vec2 position) { Batch(0).push_back({Event::kHover, kMouseFinger, position}); }

// The key travels in the fingerId field; Snapshot casts it back before it reaches FingerFor, so a
// key never creates a finger.
void Input::PressKey(KeyCode key) { Batch(0).push_back({Event::kKey, static_cast<int>(key), {}}); }

bool Input::GetKeyDown(KeyCode key) const {
  for (KeyCode k : keysDown_) {
    if (k == key) return true;
  }
  return false;
}

bool Input::pending() const {
  return std::any_of(queue_.begin(), queue_.end(), [](const auto& batch) { return !batch.empty(); });
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

// The pointer leads into touches_, which the next Snapshot rebuilds, so it must not be kept across
// frames.
const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

// The reference leads into fingers_ and may dangle once another finger is added, so it is fetched
// anew for each event.
Input::Finger& Input::FingerFor(int id) {
  for (Finger& f : fingers_) {
    if (f.id == id) return f;
  }
  fingers_.push_back({});
  fingers_.back().id = id;
  return fingers_.back();
}

void Input::Snapshot() {
  for (Finger& f : fingers_) {
    f.down = f.up = f.canceled = false;
    // Taken before the batch is applied, so the delta spans the whole frame: moves from x 10 to 15
    // and then to 30 give 20.
    f.previous = f.position;
  }
  events_.clear();
  keysDown_.clear();
  if (!queue_.empty()) {
    std::vector<Event> batch = std::move(queue_.front());
    queue_.pop_front();
    for (const Event& e : batch) {
      if (e.kind == Event::kKey) {
        keysDown_.push_back(static_cast<KeyCode>(e.fingerId));
        continue;
      }
      Finger& f = FingerFor(e.fingerId);
      switch (e.kind) {
        case Event::kPress:
          if (!f.held) {
            f.down = true;
            f.pressOrder = nextPressOrder_++;
            f.previous = e.position;  // a fresh press has no movement behind it
            events_.push_back({PointerEventKind::Down, f.id, e.position});
          } else if (f.position != e.position) {
            events_.push_back({PointerEventKind::Move, f.id, e.position});
          }
          f.held = true;
          f.position = e.position;
          break;
        case Event::kKey:
          break;
        case Event::kHover:
          if (!f.held) f.position = e.position;  // a held button makes it a drag, which MoveTo injects
          break;
        case Event::kMove:
          if (!f.held || f.position == e.position) break;
          f.position = e.position;
          events_.push_back({PointerEventKind::Move, f.id, e.position});
          break;
        case Event::kRelease:
        case Event::kCancel:
          if (!f.held) break;
          f.held = false;
          (e.kind == Event::kRelease ? f.up : f.canceled) = true;
          events_.push_back({e.kind == Event::kRelease ? PointerEventKind::Up : PointerEventKind::Cancel, f.id,
                             f.position});
          break;
      }
    }
  }

  touches_.clear();
  std::vector<const Finger*> live;
  for (const Finger& f : fingers_) {
    if (f.held || f.up || f.canceled) live.push_back(&f);
  }
  // Storage order is not press order: finger 0 keeps its slot after lifting, so when pressed again
  // after finger 1 it would still come first.
  std::sort(live.begin(), live.end(), [](const Finger* a, const Finger* b) { return a->pressOrder < b->pressOrder; });
  for (const Finger* f : live) {
    Touch t;
    t.fingerId = f->id;
    t.position = f->position;
    t.deltaPosition = f->down ? Vec2{} : f->position - f->previous;
    // No Ended touch follows such a tap, because the next Snapshot clears the up flag; its lift
    // appears only in events_.
    if (f->down) t.phase = TouchPhase::Began;  // a press and release within one frame still shows as a begin
    else if (f->canceled) t.phase = TouchPhase::Canceled;
    else if (f->up) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != Vec2{}) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    touches_.push_back(t);
  }

  const Finger* m = nullptr;
  for (const Finger& f : fingers_) {
    if (f.id == kMouseFinger) m = &f;
  }
  Vec2 before = mouse_.position;
  if (m) mouse_ = *m;
  // On a press the mouse is measured from where it last was, unlike the touch: from (10, 0), a
  // press at (50, 0) gives a mouse delta of (40, 0) and a touch delta of zero.
  mouse_.previous = m ? (m->down ? before : m->previous) : mouse_.position;
  // Lifted fingers other than the mouse are forgotten once their last frame has been seen.
  std::erase_if(fingers_, [](const Finger& f) { return f.id != kMouseFinger && !f.held && !f.up && !f.canceled; });
}

}  // namespace vexa::host
