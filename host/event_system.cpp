#include "host/event_system.h"

#include <algorithm>

#include "host/canvas.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/graphic.h"
#include "host/selectable.h"
#include "host/transform.h"

namespace vexa::host {

namespace {

// A receiver counts only while it can act: its object is active and, for a behaviour, it is enabled.
bool Receives(const Component& c) {
  if (c.destroyed() || !c.gameObject().activeInHierarchy()) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
  return true;
}

template <class R>
bool HasReceiver(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (dynamic_cast<R*>(c.get()) && Receives(*c)) return true;
  }
  return false;
}

bool HasDragReceiver(const GameObject& object) {
  // One of the three interfaces is enough to capture a drag; Send later reaches only the
  // components that implement the event at hand.
  return HasReceiver<BeginDragReceiver>(object) || HasReceiver<DragReceiver>(object) ||
         HasReceiver<EndDragReceiver>(object);
}

template <class Pred>
GameObject* Nearest(GameObject* from, Pred has) {
  // The walk starts at the object itself, so its own receiver wins over one on a parent; a null
  // start yields null.
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    if (has(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

template <class R>
GameObject* NearestReceiver(GameObject* from) {
  return Nearest(from, [](const GameObject& o) { return HasReceiver<R>(o); });
}

// Every receiver of kind R on the object gets the event, in component order; one disabled or
// destroyed by an earlier receiver is skipped.
template <class R, class F>
void Send(World& world, GameObject* object, const char* what, F call) {
  if (!object || object->destroyed()) return;
  // Targets are gathered before the first call because a handler may add components and so
  // invalidate an iteration over the object's list.
  struct Target {
    Component* component;
    R* receiver;
    LifePtr life;
  };
  std::vector<Target> targets;
  for (const auto& c : object->components()) {
    if (auto* r = dynamic_cast<R*>(c.get()); r && Receives(*c)) targets.push_back({c.get(), r, c->lifeToken()});
  }
  for (const Target& t : targets) {
    // The shared token is tested first, since the component pointer may be touched only while the
    // token says it is alive.
    if (!t.life->alive || !Receives(*t.component)) continue;
    world.InvokeAs(dynamic_cast<Behaviour*>(t.component), what, [&] { call(*t.receiver); });
  }
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  FrameHookOptions options;
  options.order = -100;  // before other input-stage hooks, so they see this frame's widget state
  options.name = "widget events";
  // The callback captures this, so the system must stay at one address while the hook is
  // registered.
  hook_ = engine_.Hook(FrameStage::Input, [this] { Process(); }, options);
}

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() {
  Engine& engine = Engine::Current();
  if (auto* found = engine.services().Find<EventSystem>()) return *found;
  return engine.services().Register<EventSystem>(std::make_unique<EventSystem>(engine));
}

EventSystem* EventSystem::TryCurrent() {
  Engine* engine = Engine::TryCurrent();
  // Unlike Current, this creates nothing and gives null when there is no engine or no event system
  // yet.
  return engine ? engine->services().Find<EventSystem>() : nullptr;
}

std::vector<EventSystem::Ranked> EventSystem::Collect(bool worldSpace) const {
  std::vector<Ranked> out;
  for (Canvas* canvas : engine_.world().ComponentsOf<Canvas>()) {
    // Screen-space trees are marked as widgets (and the chain above them, which places them), so
    // that any change in them tells the world; world-space ones on moving enemies stay unmarked.
    if (!worldSpace && canvas->renderMode() != Canvas::RenderMode::WorldSpace) {
      for (Transform* t = &canvas->transform(); t; t = t->parent()) t->MarkWidget();
    }
    if (!canvas->isRootCanvas() || !canvas->isActiveAndEnabled()) continue;
    if ((canvas->renderMode() == Canvas::RenderMode::WorldSpace) != worldSpace) continue;
    uint64_t sequence = 0;
    // Depth first in child order: a parent draws before its children, earlier siblings first.
    struct Frame {
      const Transform* t;
      int sortingOrder;
    };
    std::vector<Frame> stack{{&canvas->transform(), canvas->sortingOrder()}};
    while (!stack.empty()) {
      Frame f = stack.back();
      stack.pop_back();
      const GameObject& o = f.t->gameObject();
      if (!worldSpace) const_cast<Transform*>(f.t)->MarkWidget();
      // Walked from the canvas down, so the parents are known to be active.
      if (!o.activeSelf() || o.destroyed()) continue;
      int order = f.sortingOrder;
      bool hidden = false;
      for (const auto& component : o.components()) {
        auto* c = dynamic_cast<Canvas*>(component.get());
        if (!c) continue;
        // A disabled canvas hides its whole tree; a nested one may sort on its own.
        if (!c->enabled()) hidden = true;
        else if (c != canvas && c->overrideSorting()) order = c->sortingOrder();
      }
      if (hidden) continue;
      for (const auto& component : o.components()) {
        auto* g = dynamic_cast<Graphic*>(component.get());
        if (g && g->enabled() && !g->destroyed()) out.push_back({g, order, canvas->canvasIndex(), sequence++});
      }
      const auto& children = f.t->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, order});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Ranked& a, const Ranked& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex < b.canvasIndex;
    return a.sequence < b.sequence;
  });
  return out;
}

const std::vector<EventSystem::Ranked>& EventSystem::ScreenRanked() const {
  const uint64_t version = engine_.world().widgetTreeVersion();
  if (screenRankedVersion_ != version) {
    screenRanked_ = Collect(false);
    screenRankedVersion_ = version;
  }
  return screenRanked_;
}

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  for (const Ranked& r : ScreenRanked()) out.push_back(r.graphic);
  return out;
}

std::vector<Graphic*> EventSystem::WorldSpaceGraphics() const {
  std::vector<Graphic*> out;
  for (const Ranked& r : Collect(true)) out.push_back(r.graphic);
  return out;
}

std::vector<Canvas*> EventSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  for (Canvas* c : engine_.world().ComponentsOf<Canvas>()) {
    // Nested and world-space canvases are included here, unlike in the list of graphics for the
    // window.
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    return a->effectiveSortingOrder() < b->effectiveSortingOrder();
  });
  return out;
}

// A hit test may add a missing RectTransform and so move the tree version on; the list is rebuilt
// only by the next ScreenRanked call, never under a walk, so the walks below may hold a reference.
std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<Graphic*> out;
  const std::vector<Ranked>& ranked = ScreenRanked();
  for (size_t i = ranked.size(); i-- > 0;) {
    if (ranked[i].graphic->IsRaycastHit(screenPoint)) out.push_back(ranked[i].graphic);
  }
  return out;
}

GameObject* EventSystem::Raycast(Vec2 screenPoint) const {
  const std::vector<Ranked>& ranked = ScreenRanked();
  for (size_t i = ranked.size(); i-- > 0;) {
    if (ranked[i].graphic->IsRaycastHit(screenPoint)) return &ranked[i].graphic->gameObject();
  }
  return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* previous = selected_.get();
  if (previous == object) return;
  // Stored before any event goes out, so a handler that reads or changes the selection starts from
  // the new value.
  selected_ = Ref<GameObject>(object);
  World& world = engine_.world();
  if (previous) Send<SelectReceiver>(world, previous, "OnDeselect", [](SelectReceiver& r) { r.OnDeselect(); });
  // A deselect handler may have chosen another selection; that one stands.
  if (object && selected_.get() == object) {
    Send<SelectReceiver>(world, object, "OnSelect", [](SelectReceiver& r) { r.OnSelect(); });
  }
}

bool EventSystem::IsPointerOverWidget(int pointerId) const { return HoveredObject(pointerId) != nullptr; }

GameObject* EventSystem::HoveredObject(int pointerId) const {
  // Hover results from the last Process may still be stored, so the flag is checked first to make
  // disabling take effect at once.
  if (!enabled_) return nullptr;
  if (pointerId == kMousePointerId) return mouseHovered_.get();
  auto it = hovered_.find(pointerId);
  return it == hovered_.end() ? nullptr : it->second.get();
}

bool EventSystem::IsDragging(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.dragging;
}

// Handles are resolved here, so an object destroyed since the press appears as null in the data.
PointerEventData EventSystem::MakeData(int pointerId, const PointerState& s, Vec2 delta) const {
  PointerEventData d;
  d.pointerId = pointerId;
  d.position = s.position;
  d.delta = delta;
  d.pressPosition = s.pressPosition;
  d.hovered = s.hovered.get();
  d.pressed = s.pressed.get();
  d.dragged = s.dragged.get();
  d.dragging = s.dragging;
  d.eligibleForClick = s.eligibleForClick;
  return d;
}

void EventSystem::Press(int pointerId, Vec2 position) {
  // A second Down for a pointer already held counts as a move and keeps the original press
  // position and targets.
  if (auto it = pointers_.find(pointerId); it != pointers_.end()) {
    Move(pointerId, position);
    return;
  }
  PointerState& s = pointers_[pointerId];
  s.position = s.pressPosition = position;
  GameObject* hit = Raycast(position);
  s.hovered = Ref<GameObject>(hit);
  // The three targets are searched separately and may differ: pressing a click receiver inside a
  // parent that takes drags gives the child as clickTarget and the parent as dragged.
  s.pressed = Ref<GameObject>(NearestReceiver<PointerDownReceiver>(hit));
  s.clickTarget = Ref<GameObject>(NearestReceiver<PointerClickReceiver>(hit));
  s.dragged = Ref<GameObject>(Nearest(hit, HasDragReceiver));
  s.eligibleForClick = true;
  // A press selects the nearest selectable widget, or clears the selection.
  GameObject* selectable = Nearest(hit, [](const GameObject& o) {
    for (Selectable* sel : o.GetComponents<Selectable>())
      if (sel->isActiveAndEnabled()) return true;
    return false;
  });
  // Select and deselect handlers run before OnPointerDown; pressed is resolved again afterwards,
  // so an object they destroyed gets no event.
  SetSelectedGameObject(selectable);
  PointerEventData data = MakeData(pointerId, s, {});
  Send<PointerDownReceiver>(engine_.world(), s.pressed.get(), "OnPointerDown",
                            [&](PointerDownReceiver& r) { r.OnPointerDown(data); });
}

void EventSystem::Move(int pointerId, Vec2 position) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Vec2 delta = position - it->second.position;
  it->second.position = position;
  it->second.hovered = Ref<GameObject>(Raycast(position));
  World& world = engine_.world();
  PointerState s = it->second;  // handlers may press or release other pointers
  // Squared lengths avoid a root and include the limit: with threshold 10, a move from (0,0) to
  // (6,8) gives 36 + 64 = 100 and starts the drag. Without a drag target the click stays eligible
  // at any distance.
  if (!s.dragging && s.dragged &&
      (position - s.pressPosition).sqrMagnitude() >= dragThreshold_ * dragThreshold_) {
    // Both the stored state and the local copy are updated before sending: later events read the
    // first, this event's data the second.
    it->second.dragging = s.dragging = true;
    it->second.eligibleForClick = s.eligibleForClick = false;
    PointerEventData data = MakeData(pointerId, s, delta);
    Send<BeginDragReceiver>(world, s.dragged.get(), "OnBeginDrag", [&](BeginDragReceiver& r) { r.OnBeginDrag(data); });
  }
  // The move that begins a drag also sends OnDrag, with only its last step as delta: presses at x
  // 0, then moves to 6 and 12, report 6.
  if (s.dragging && delta != Vec2{}) {
    PointerEventData data = MakeData(pointerId, s, delta);
    Send<DragReceiver>(world, s.dragged.get(), "OnDrag", [&](DragReceiver& r) { r.OnDrag(data); });
  }
}

void EventSystem::Release(int pointerId, Vec2 position, bool canceled) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // A release at a new position is first played as a move, so it can still start a drag and
  // thereby rule out the click.
  if (position != it->second.position) Move(pointerId, position);
  // Handlers called by Move may have altered the map, so the old iterator is not reused.
  it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  PointerState s = it->second;
  // Removed before sending, so IsDragging is already false inside the handlers while the event
  // data keeps the state from the copy.
  pointers_.erase(it);
  GameObject* hit = Raycast(position);
  s.hovered = Ref<GameObject>(hit);
  World& world = engine_.world();
  PointerEventData data = MakeData(pointerId, s, {});
  Send<PointerUpReceiver>(world, s.pressed.get(), "OnPointerUp", [&](PointerUpReceiver& r) { r.OnPointerUp(data); });
  // The receivers are compared, not the graphics hit: pressing one child of a button and releasing
  // over another still clicks the button. The search runs after OnPointerUp, so a receiver
  // disabled there gets no click.
  if (!canceled && s.eligibleForClick && s.clickTarget && NearestReceiver<PointerClickReceiver>(hit) == s.clickTarget.get()) {
    Send<PointerClickReceiver>(world, s.clickTarget.get(), "OnPointerClick",
                               [&](PointerClickReceiver& r) { r.OnPointerClick(data); });
  }
  // A canceled drag ends here too, so its receivers can clean up.
  if (s.dragging) {
    Send<EndDragReceiver>(world, s.dragged.get(), "OnEndDrag", [&](EndDragReceiver& r) { r.OnEndDrag(data); });
  }
}

void EventSystem::Process() {
  Input& input = engine_.input();
  if (!enabled_) {
    pointers_.clear();
    hovered_.clear();
    mouseHovered_.Reset();
    hoverVersion_ = 0;
    return;
  }
  // An idle pointer over an unchanged interface is over what it was over last frame.
  if (HoverStillValid(input.events())) return;
  // Copied: a handler may inject input for the next frame.
  std::vector<PointerEvent> events = input.events();
  for (const PointerEvent& e : events) {
    switch (e.kind) {
      case PointerEventKind::Down: Press(e.fingerId, e.position); break;
      case PointerEventKind::Move: Move(e.fingerId, e.position); break;
      case PointerEventKind::Up: Release(e.fingerId, e.position, false); break;
      case PointerEventKind::Cancel: Release(e.fingerId, e.position, true); break;
    }
  }
  // Where each pointer is now, after the handlers had their say (a button may have hidden itself).
  // The version is taken before the hit tests: one that brings a widget's layout up to date moves
  // it, and the next frame evaluates once more against the settled layout.
  hoverVersion_ = engine_.world().widgetLayoutVersion();
  hoverMouse_ = input.mousePosition();
  hoverScreen_ = Canvas::ScreenSize();
  hoverTouches_.clear();
  hovered_.clear();
  for (const Touch& t : input.touches()) {
    hoverTouches_.emplace_back(t.fingerId, t.position);
    hovered_[t.fingerId] = Ref<GameObject>(Raycast(t.position));
  }
  mouseHovered_ = Ref<GameObject>(Raycast(input.mousePosition()));
}

bool EventSystem::HoverStillValid(const std::vector<PointerEvent>& events) const {
  if (!events.empty() || hoverVersion_ != engine_.world().widgetLayoutVersion()) return false;
  const Input& input = engine_.input();
  if (input.mousePosition() != hoverMouse_ || Canvas::ScreenSize() != hoverScreen_) return false;
  const std::vector<Touch>& touches = input.touches();
  if (touches.size() != hoverTouches_.size()) return false;
  for (size_t i = 0; i < touches.size(); ++i) {
    if (touches[i].fingerId != hoverTouches_[i].first || touches[i].position != hoverTouches_[i].second) return false;
  }
  return true;
}

}  // namespace vexa::host
