// Pointer and touch input as one snapshot per frame (step 3). The window and tests inject presses,
// moves and releases per finger id; they take effect at the next frame, so every component of a
// frame sees the same state. Finger 0 doubles as the mouse, as a phone's first finger would, and
// the frame's pointer events (in injection order) feed the widget event system.
#pragma once

#include <cstdint>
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

enum class PointerEventKind { Down, Move, Up, Cancel };

// Keys the game reads: the device's back key (Escape on a desktop).
enum class KeyCode { Escape };

struct PointerEvent {
  PointerEventKind kind = PointerEventKind::Down;
  int fingerId = 0;
  Vec2 position;  // pixels, origin bottom-left; for Up and Cancel the finger's last position
};

class Input {
 public:
  // The finger the mouse answers for.
  static constexpr int kMouseFinger = 0;

  // Injection: queued for the next frame. A move or release of a finger that is not down, or a
  // second press of one that is, changes nothing (a second press only moves it).
  void Press(Vec2 position, int fingerId = kMouseFinger);
  void MoveTo(Vec2 position, int fingerId = kMouseFinger);
  void Release(int fingerId = kMouseFinger);
  void Cancel(int fingerId = kMouseFinger);
  // Press in the next frame, release in the frame after.
  void Tap(Vec2 position, int fingerId = kMouseFinger);
  // A mouse moving with no button held: only the mouse position follows (no touch, no event).
  void Hover(Vec2 position);
  // A key pressed and let go: down in the next frame's snapshot only.
  void PressKey(KeyCode key);
  void PressBackKey() { PressKey(KeyCode::Escape); }

  // The snapshot of the current frame. The mouse is finger 0: its button is down in the frame the
  // finger goes down, up in the frame it lifts, held in between; its position stays after a release.
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && mouse_.down; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && mouse_.up; }
  bool GetMouseButton(int button = 0) const { return button == 0 && mouse_.held; }
  Vec2 mousePosition() const { return mouse_.position; }
  Vec2 mouseDelta() const { return mouse_.position - mouse_.previous; }
  bool GetKeyDown(KeyCode key) const;
  bool GetBackKeyDown() const { return GetKeyDown(KeyCode::Escape); }
  // Fingers down this frame or lifted this frame, in the order they went down.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Index outside [0, touchCount) answers a default touch.
  Touch GetTouch(int index) const;
  // The touch of that finger this frame, or nullptr.
  const Touch* FindTouch(int fingerId) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // What happened to the pointers since the last frame, in injection order.
  const std::vector<PointerEvent>& events() const { return events_; }
  // Whether something is still queued for later frames (the second half of a tap).
  bool pending() const;

  // Frame step 3.
  void Snapshot();

 private:
  struct Event {
    enum Kind { kPress, kMove, kRelease, kCancel, kHover, kKey } kind;
    int fingerId;
    Vec2 position;
  };
  struct Finger {
    int id = 0;
    bool held = false, down = false, up = false, canceled = false;
    Vec2 position, previous;
    uint64_t pressOrder = 0;
  };
  std::vector<Event>& Batch(size_t framesAhead);
  Finger& FingerFor(int id);

  std::deque<std::vector<Event>> queue_;
  std::vector<Finger> fingers_;  // every finger seen; lifted ones stay for their position
  Finger mouse_;
  uint64_t nextPressOrder_ = 1;
  std::vector<Touch> touches_;
  std::vector<PointerEvent> events_;
  std::vector<KeyCode> keysDown_;
};

}  // namespace vexa::host
