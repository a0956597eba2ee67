// Pointer and touch input as one snapshot per frame (step 3). The window and tests inject presses,
// moves and releases; they take effect at the next frame, so every component of a frame sees the
// same state. The pointer doubles as touch 0, as a phone's first finger would.
#pragma once

#include <deque>
#include <vector>

#include "host/vec2.h"

namespace vexa::host {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Injection: queued for the next frame.
  void Press(Vec2 position);
  void MoveTo(Vec2 position);
  void Release();
  void Cancel();
  // Press in the next frame, release in the frame after.
  void Tap(Vec2 position);

  // The snapshot of the current frame.
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
  Vec2 mousePosition() const { return position_; }
  Vec2 mouseDelta() const { return position_ - previousPosition_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Index outside [0, touchCount) answers a default touch.
  Touch GetTouch(int index) const;

  // Frame step 3.
  void Snapshot();

 private:
  struct Event {
    enum Kind { kPress, kMove, kRelease, kCancel } kind;
    Vec2 position;
  };
  std::vector<Event>& Batch(size_t framesAhead);

  std::deque<std::vector<Event>> queue_;
  bool down_ = false, up_ = false, held_ = false, canceled_ = false;
  Vec2 position_, previousPosition_;
  std::vector<Touch> touches_;
};

}  // namespace vexa::host
