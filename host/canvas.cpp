/*
 * Works out where a canvas sits over the screen, how large its units are and in which order it
 * sorts. Screen size and scale mode give the scale factor, from which canvasSize and FitToScreen
 * derive the layout. Nested canvases pass scale and order questions up to an outer canvas, and the
 * setters store their value before telling the world.
 */
#include "host/canvas.h"

#include <algorithm>

#include "host/engine.h"
#include "host/event_system.h"
#include "host/game_object.h"
#include "host/rect_transform.h"
#include "host/transform.h"
#include "host/world.h"

namespace vexa::host {

Vec2 Canvas::ScreenSize() {
  if (Engine* engine = Engine::TryCurrent()) {
    return {static_cast<float>(engine->display().width()), static_cast<float>(engine->display().height())};
  }
  return kReferenceResolution;
}

// Any canvas setting can move or reorder the widgets under it; they are rare, so each one tells.
void Canvas::NoteChange() const { gameObject().world().NoteWidgetTreeChange(); }

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  NoteChange();
}

void Canvas::SetOverrideSorting(bool value) {
  overrideSorting_ = value;
  NoteChange();
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  NoteChange();
}

void Canvas::SetScaleMode(ScaleMode mode) {
  scaleMode_ = mode;
  NoteChange();
}

void Canvas::SetReferenceResolution(Vec2 value) {
  // A zero or negative reference would divide by zero; keep the last sound one.
  if (value.x > 0 && value.y > 0) referenceResolution_ = value;
  NoteChange();
}

// Looks at the direct parent only: under a plain Transform the canvas is a root, whatever lies
// higher up.
bool Canvas::isRootCanvas() const {
  Transform* parent = transform().parent();
  return !parent || !parent->gameObject().GetComponent<RectTransform>();
}

// Climbs until a canvas overrides sorting or is a root: order 5 nested in a root of order 2
// answers 2, or 5 with overrideSorting.
int Canvas::effectiveSortingOrder() const {
  if (overrideSorting_ || isRootCanvas()) return sortingOrder_;
  Transform* parent = transform().parent();
  if (Canvas* outer = parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr) {
    return outer->effectiveSortingOrder();
  }
  return sortingOrder_;
}

float Canvas::scaleFactor() const {
  if (renderMode_ == RenderMode::WorldSpace && isRootCanvas()) return 1.0f;
  if (!isRootCanvas()) {
    // Not being a root implies a parent, so it needs no null check.
    Transform* parent = transform().parent();
    Canvas* outer = parent->gameObject().GetComponentInParent<Canvas>();
    return outer ? outer->scaleFactor() : 1.0f;
  }
  Vec2 screen = ScreenSize();
  // On a 1440 x 1920 screen with the 720 x 1280 reference, sx is 2 and sy 1.5: Expand takes 1.5,
  // Shrink 2.
  float sx = screen.x / referenceResolution_.x;
  float sy = screen.y / referenceResolution_.y;
  float s = 1.0f;
  switch (scaleMode_) {
    case ScaleMode::Expand: s = std::min(sx, sy); break;
    case ScaleMode::Shrink: s = std::max(sx, sy); break;
    case ScaleMode::MatchWidth: s = sx; break;
    case ScaleMode::MatchHeight: s = sy; break;
    case ScaleMode::ConstantPixel: s = 1.0f; break;
  }
  // A minimised window reports a zero size: keep the layout finite.
  return s > 0 ? s : 1.0f;
}

Vec2 Canvas::canvasSize() const {
  if (!coversScreen()) return rectTransform().size();
  float s = scaleFactor();
  Vec2 screen = ScreenSize();
  // The scale is above zero even for a zero-sized screen, so this division stays finite.
  return {screen.x / s, screen.y / s};
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::FitToScreen() const {
  if (!coversScreen()) return;
  Vec2 screen = ScreenSize();
  float s = scaleFactor();
  Transform& t = transform();
  Vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  // Each value is compared first, so a canvas already in place triggers no setter. On 1440 x 1920
  // the position is (720, 960), the screen's middle.
  if (t.localPosition() != position) t.SetLocalPosition(position);
  Vec3 scale{s, s, 1.0f};
  if (t.localScale() != scale) t.SetLocalScale(scale);
  Quaternion q = t.localRotation();
  if (q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1) t.SetLocalRotation(Quaternion::identity());
}

void Canvas::Awake() {
  RectTransform::Of(gameObject());
  EventSystem::Current();
}

}  // namespace vexa::host
