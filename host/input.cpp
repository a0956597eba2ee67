#include "host/input.h"

namespace vexa::host {

std::vector<Input::Event>& Input::Batch(size_t framesAhead) {
  while (queue_.size() <= framesAhead) queue_.emplace_back();
  return queue_[framesAhead];
}

void Input::Press(Vec2 position) { Batch(0).push_back({Event::kPress, position}); }
void Input::MoveTo(Vec2 position) { Batch(0).push_back({Event::kMove, position}); }
void Input::Release() { Batch(0).push_back({Event::kRelease, {}}); }
void Input::Cancel() { Batch(0).push_back({Event::kCancel, {}}); }

void Input::Tap(Vec2 position) {
  Batch(0).push_back({Event::kPress, position});
  Batch(1).push_back({Event::kRelease, {}});
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

void Input::Snapshot() {
  down_ = up_ = canceled_ = false;
  previousPosition_ = position_;
  if (!queue_.empty()) {
    std::vector<Event> batch = std::move(queue_.front());
    queue_.pop_front();
    for (const Event& e : batch) {
      switch (e.kind) {
        case Event::kPress:
          if (!held_) down_ = true;
          held_ = true;
          position_ = e.position;
          break;
        case Event::kMove:
          position_ = e.position;
          break;
        case Event::kRelease:
          if (held_ || down_) up_ = true;
          held_ = false;
          break;
        case Event::kCancel:
          if (held_ || down_) canceled_ = true;
          held_ = false;
          break;
      }
    }
  }
  touches_.clear();
  if (held_ || up_ || canceled_) {
    Touch t;
    t.position = position_;
    t.deltaPosition = down_ ? Vec2{} : position_ - previousPosition_;
    if (down_) t.phase = TouchPhase::Began;  // a press and release within one frame still shows as a begin
    else if (canceled_) t.phase = TouchPhase::Canceled;
    else if (up_) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != Vec2{}) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    touches_.push_back(t);
  }
}

}  // namespace vexa::host
