// What a pointer event tells its receivers, and the interfaces a component implements to receive
// them. The event system finds, from the topmost widget under the pointer upwards, the nearest
// object with an active and enabled receiver of the event's kind; every such receiver on that
// object gets it, in component order. A game behaviour simply inherits the interfaces it needs:
//   class ItemDragHandler : public host::Behaviour, public host::BeginDragReceiver, ...
#pragma once

#include "host/vec2.h"

namespace vexa::host {

class GameObject;

struct PointerEventData {
  // -1 is the mouse; touches use their finger id.
  int pointerId = 0;
  Vec2 position;       // pixels, origin bottom-left
  Vec2 delta;          // movement since the previous frame
  Vec2 pressPosition;  // where the press began
  // The topmost raycast target under the pointer now, and the receivers chosen at the press.
  GameObject* hovered = nullptr;
  GameObject* pressed = nullptr;  // the receiver of down and up
  GameObject* dragged = nullptr;  // the receiver of the drag events
  bool dragging = false;
  // A click will follow the release (no drag began, and it has not been ruled out).
  bool eligibleForClick = false;
};

class PointerDownReceiver {
 public:
  virtual ~PointerDownReceiver() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Up goes to the object that received the down, wherever the pointer is released.
class PointerUpReceiver {
 public:
  virtual ~PointerUpReceiver() = default;
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A press and a release over the same receiver, with no drag in between.
class PointerClickReceiver {
 public:
  virtual ~PointerClickReceiver() = default;
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// The drag receiver is the nearest object implementing any of the three drag interfaces; it is
// chosen at the press and keeps the drag until the release.
class BeginDragReceiver {
 public:
  virtual ~BeginDragReceiver() = default;
  virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class DragReceiver {
 public:
  virtual ~DragReceiver() = default;
  virtual void OnDrag(const PointerEventData& event) = 0;
};

class EndDragReceiver {
 public:
  virtual ~EndDragReceiver() = default;
  virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace vexa::host

namespace vexa::host {

// The selected widget changes when a press lands on another selectable widget (or on nothing):
// an input field ends its editing when it loses the selection.
class SelectReceiver {
 public:
  virtual ~SelectReceiver() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace vexa::host
