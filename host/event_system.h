// Turns this frame's pointer input into widget events, in frame step 3 right after the input
// snapshot and before any Start or Update: pointer down, up, click, begin drag, drag and end drag
// go to the topmost raycast target (higher canvas sort order first, then later in the hierarchy:
// children over parents, later siblings over earlier ones) and bubble up to the nearest object
// with an enabled receiver. A drag begins once the pointer moves past the threshold from where it
// was pressed, and then no click follows. One event system per engine, kept as an engine service.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "host/hook_handle.h"
#include "host/input.h"
#include "host/pointer_handlers.h"
#include "host/ref.h"
#include "host/vec2.h"

namespace vexa::host {

class Canvas;
class Engine;
class GameObject;
class Graphic;

class EventSystem {
 public:
  static constexpr int kMousePointerId = -1;
  static constexpr float kDefaultDragThreshold = 10.0f;

  explicit EventSystem(Engine& engine);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;
  ~EventSystem();

  // The current engine's event system, made on first use (a Canvas asks for it when it wakes).
  static EventSystem& Current();
  static EventSystem* TryCurrent();

  // Pixels the pointer must move from its press before a drag begins.
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }
  // A disabled event system sends nothing and answers no pointer as over a widget.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }

  // Whether the pointer is over a raycast target, as evaluated this frame at its current position:
  // the mouse (-1, hovering included) or a finger that touches the screen this frame.
  bool IsPointerOverWidget(int pointerId = kMousePointerId) const;
  // The topmost raycast target under the pointer this frame, or nullptr.
  GameObject* HoveredObject(int pointerId = kMousePointerId) const;

  // Every raycast target under a screen point, topmost first (evaluated now).
  std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
  // The topmost one's object, or nullptr.
  GameObject* Raycast(Vec2 screenPoint) const;
  // The live canvases in drawing order (lowest sort order first; equal orders by creation).
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  // Every graphic the window draws, bottom first: active objects under enabled canvases, enabled
  // graphics, in the order pointer events see them reversed (raycastTarget plays no part here).
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  // The graphics of world-space canvases (health bars over enemies), for the 3D pass: by sort
  // order, then canvas, then hierarchy. They take no pointer events.
  std::vector<Graphic*> WorldSpaceGraphics() const;

  // The selected widget (the last selectable pressed, or set by code); null when none.
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* object);

  // True while that pointer drags something.
  bool IsDragging(int pointerId) const;

  // Frame step 3 (after the input snapshot). The engine hook calls it; tests need not.
  void Process();

 private:
  struct PointerState {
    bool down = false;
    Vec2 position;
    Vec2 pressPosition;
    Ref<GameObject> pressed;
    Ref<GameObject> clickTarget;
    Ref<GameObject> dragged;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> hovered;
  };
  struct Ranked {
    Graphic* graphic;
    int sortingOrder;
    uint64_t canvasIndex;
    uint64_t sequence;  // hierarchy order inside the root canvas
  };
  std::vector<Ranked> Collect(bool worldSpace) const;
  // The screen-space graphics in drawing order, collected again only when the widget tree changed.
  const std::vector<Ranked>& ScreenRanked() const;
  // Whether the pointers stand where they stood at the last hover evaluation and nothing they
  // could be over has changed since: the hover answers still hold.
  bool HoverStillValid(const std::vector<PointerEvent>& events) const;
  void Press(int pointerId, Vec2 position);
  void Move(int pointerId, Vec2 position);
  void Release(int pointerId, Vec2 position, bool canceled);
  PointerEventData MakeData(int pointerId, const PointerState& state, Vec2 delta) const;

  Engine& engine_;
  HookHandle hook_;
  float dragThreshold_ = kDefaultDragThreshold;
  bool enabled_ = true;
  std::map<int, PointerState> pointers_;
  std::map<int, Ref<GameObject>> hovered_;  // per finger touching this frame
  Ref<GameObject> selected_;
  Ref<GameObject> mouseHovered_;

  mutable std::vector<Ranked> screenRanked_;
  mutable uint64_t screenRankedVersion_ = 0;  // 0: never collected (world versions start at 1)
  // What the hover answers were evaluated for.
  uint64_t hoverVersion_ = 0;
  Vec2 hoverMouse_;
  Vec2 hoverScreen_;
  std::vector<std::pair<int, Vec2>> hoverTouches_;
};

}  // namespace vexa::host
