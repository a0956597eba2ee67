/*
 * Works out where a widget's rectangle lies from its anchors, pivot and size delta, and keeps that
 * in step with the object's Transform. Everything turns on Sync, which either adopts a direct move
 * of the Transform as the new anchored position or writes the layout's place into it, parents
 * first. The layout setters sync before a change and again after it, then tell the world. Hit
 * tests read a kept plane and rectangle, worked out again when the world's layout version or the
 * screen size differs.
 */
#include "host/rect_transform.h"

#include <cmath>

#include "host/canvas.h"
#include "host/game_object.h"
#include "host/quaternion.h"
#include "host/transform.h"
#include "host/world.h"

namespace vexa::host {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// The written place and the synced flag come along, so a copy whose Transform holds the same local
// position is not mistaken for a moved one.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(other.anchoredPosition_),
      writtenLocal_(other.writtenLocal_),
      synced_(other.synced_) {}

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return *r;
  RectTransform& added = object.AddComponent<RectTransform>();
  // This first sync settles what the existing Transform means: under a parent rectangle a non-zero
  // local place is adopted, while (0, 0) puts the widget at its anchor point.
  added.Sync();
  return added;
}

RectTransform& RectTransform::Create(std::string name, RectTransform* parent) {
  GameObject& object = GameObject::Create(std::move(name));
  // Parented before the component is added, so the first sync already measures against the
  // parent's rectangle.
  if (parent) object.transform().SetParent(&parent->transform(), false);
  RectTransform& added = object.AddComponent<RectTransform>();
  added.Sync();
  return added;
}

void RectTransform::NoteLayoutChange() const {
  // An unmarked transform needs no notice, because HitGeometry keeps nothing for a chain that
  // contains one.
  if (transform().widget()) gameObject().world().NoteWidgetLayoutChange();
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* top = nullptr;
  // The walk runs on to the root and overwrites earlier finds, so the last canvas met is the
  // topmost; null when there is none.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<Canvas>()) top = c;
  }
  return top;
}

void RectTransform::SetAnchorMin(Vec2 value) {
  Sync();
  anchorMin_ = value;
  Sync();
  NoteLayoutChange();
}

void RectTransform::SetAnchorMax(Vec2 value) {
  Sync();
  anchorMax_ = value;
  Sync();
  NoteLayoutChange();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Takes over a pending direct move while the old anchors still give the reference. Say the
  // parent is 200 wide with a centred pivot, and the widget was moved to x = 30: its anchored x is
  // 30, and anchors at 0 then place it at -100 + 30 = -70. Without this call the move would be
  // measured from the new reference and read as 130.
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Sync();
  NoteLayoutChange();
}

void RectTransform::SetPivot(Vec2 value) {
  Sync();
  pivot_ = value;
  Sync();
  NoteLayoutChange();
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  Sync();
  anchoredPosition_ = value;
  Sync();
  NoteLayoutChange();
}

void RectTransform::SetSizeDelta(Vec2 value) {
  Sync();
  sizeDelta_ = value;
  Sync();
  NoteLayoutChange();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vec2 parent = parentRect() ? parentRect()->size() : Vec2{};
  Sync();
  if (axis == Axis::Horizontal) {
    // The inverse of size(): with a parent 400 wide and anchors at 0.25 and 0.75 the span is 200,
    // so a wanted width of 150 stores -50. Without a parent rectangle the span is zero and the
    // size is stored as it is.
    sizeDelta_.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
  }
  Sync();
  NoteLayoutChange();
}

// Worked out on each call through the parent rectangles, up to a canvas that covers the screen or
// a rectangle without a parent, whose size is its size delta.
Vec2 RectTransform::size() const {
  if (const Canvas* c = gameObject().GetComponent<Canvas>(); c && c->coversScreen()) return c->canvasSize();
  Vec2 parent = parentRect() ? parentRect()->size() : Vec2{};
  return {parent.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, parent.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  Vec2 p = pivot();
  // A canvas that covers the screen is measured from its centre, whatever pivot is stored.
  if (const Canvas* c = gameObject().GetComponent<Canvas>(); c && c->coversScreen()) p = {0.5f, 0.5f};
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = parentRect();
  if (!parent) return {};
  Rect r = parent->rect();
  // With a centred parent 200 wide, anchors at 0 and 0.5 and a pivot of 0.25, the fraction is
  // 0.125 and the reference x is -100 + 25 = -75.
  return {r.x + r.width * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
          r.y + r.height * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

void RectTransform::Sync() const {
  if (const Canvas* c = gameObject().GetComponent<Canvas>(); c && c->coversScreen()) {
    c->FitToScreen();
    return;
  }
  const RectTransform* parent = parentRect();
  // World points pass through the ancestors' Transforms, so those must be settled too before
  // corners or hit planes are taken.
  if (parent) parent->Sync();
  // Without a parent rectangle (a world-space canvas on an enemy) the anchored position is the
  // local position itself.
  Vec2 reference = parent ? AnchorReference() : Vec2{};
  Vec3 local = transform().localPosition();
  // The Transform was moved directly since the last sync (or before the first one): its place wins.
  // A fresh widget under a parent rectangle, never moved, starts at its anchored position.
  bool moved = synced_ ? (local.x != writtenLocal_.x || local.y != writtenLocal_.y)
                       : (!parent || local.x != 0 || local.y != 0);
  if (moved) {
    // With a reference of -100 and a last written x of -80, a Transform found at -50 gives an
    // anchored x of 50.
    anchoredPosition_ = Vec2{local.x, local.y} - reference;
  }
  Vec2 want = reference + anchoredPosition_;
  // Written only on a difference, so reading a settled widget leaves its Transform alone; the
  // depth passes through unchanged.
  if (local.x != want.x || local.y != want.y) transform().SetLocalPosition({want.x, want.y, local.z});
  // Keeps the sum rather than the place read above: rounding can make the two differ slightly, and
  // the next sync must compare with what the Transform now holds.
  writtenLocal_ = want;
  synced_ = true;
}

Vec3 RectTransform::localPosition() const {
  Sync();
  return transform().localPosition();
}

void RectTransform::SetLocalPosition(Vec3 value) {
  // Fixes a written place first, so that on a fresh widget even a move to (0, 0) counts as a move
  // when its anchor reference lies elsewhere.
  Sync();
  transform().SetLocalPosition(value);
  Sync();
}

Vec3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(Vec3 value) { transform().SetLocalScale(value); }

float RectTransform::localRotationZ() const { return transform().localEulerAngles().z; }

// Replaces the whole rotation, so a tilt about x or y set on the Transform is lost.
void RectTransform::SetLocalRotationZ(float degrees) { transform().SetLocalRotation(Quaternion::Euler(0, 0, degrees)); }

std::array<Vec3, 4> RectTransform::worldCorners() const {
  Sync();
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::worldRect() const {
  auto c = worldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // All four corners are compared because a rotation or a negative scale changes which of them is
  // outermost.
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

Rect RectTransform::screenRect() const { return worldRect(); }

const RectTransform::Geometry& RectTransform::HitGeometry() const {
  // Cached only when every transform up the chain tells the world of its changes.
  bool cached = true;
  for (const Transform* t = &transform(); t && cached; t = t->parent()) cached = t->widget();
  if (cached && geometryVersion_ == gameObject().world().widgetLayoutVersion() &&
      geometryScreen_ == Canvas::ScreenSize())
    return geometry_;
  Sync();
  const Transform& t = transform();
  // The images of the local origin and of one unit step along x and y describe the whole plane. A
  // widget at (300, 200) with scale 2 gets the axes (2, 0) and (0, 2).
  geometry_.origin = t.TransformPoint({0, 0, 0});
  geometry_.xAxis = t.TransformPoint({1, 0, 0}) - geometry_.origin;
  geometry_.yAxis = t.TransformPoint({0, 1, 0}) - geometry_.origin;
  geometry_.rect = rect();
  // Taken after the sync above, which may itself have moved the version on.
  geometryVersion_ = cached ? gameObject().world().widgetLayoutVersion() : 0;
  geometryScreen_ = Canvas::ScreenSize();
  return geometry_;
}

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const {
  // The widget's plane seen straight on: solve origin + a * xAxis + b * yAxis = point in x and y.
  // A zero scale or an edge-on turn leaves no area to hit (and no inverse).
  const Geometry& g = HitGeometry();
  const Vec3 o = g.origin, ex = g.xAxis, ey = g.yAxis;
  float det = ex.x * ey.y - ex.y * ey.x;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  float px = screenPoint.x - o.x, py = screenPoint.y - o.y;
  // Cramer's rule. With origin (300, 200) and axes (2, 0) and (0, 2), det is 4, and the screen
  // point (340, 210) gives (40 * 2 / 4, 2 * 10 / 4) = (20, 5).
  local = {(px * ey.y - py * ey.x) / det, (ex.x * py - ex.y * px) / det};
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  if (!ScreenPointToLocal(screenPoint, local)) return false;
  const Rect r = HitGeometry().rect;
  // Contains counts edges as inside, so a rectangle of zero width would still be hit along its
  // line without this test.
  if (r.width <= 0 || r.height <= 0) return false;
  return r.Contains(local);
}

}  // namespace vexa::host
