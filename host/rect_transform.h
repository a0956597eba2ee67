// The layout of a widget: anchors in the parent's rectangle, a pivot, an anchored position and a
// size delta, on top of the object's own Transform (which keeps the rotation about z, the scale
// and the depth). The rectangle follows the parent when it resizes; a direct move of the object's
// Transform (a tween, SetLocalPosition) is taken over as the new anchored position at the next read.
// A new widget sits at its anchor point (anchored position zero) unless its Transform was moved.
// A rectangle without a parent rectangle (the root of a world-space canvas) is placed by its Transform.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/component.h"
#include "host/game_object.h"  // callers chain Create(...).gameObject().AddComponent<...>()
#include "host/rect.h"
#include "host/vec2.h"
#include "host/vec3.h"

namespace vexa::host {

class Canvas;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() = default;
  // A copy works its hit geometry out afresh.
  RectTransform(const RectTransform& other);

  // The object's RectTransform, added when it has none.
  static RectTransform& Of(GameObject& object);
  // A new active object with a RectTransform under `parent` (local values kept at zero), in the
  // scene being built or the active scene: the usual way to make a widget.
  static RectTransform& Create(std::string name, RectTransform* parent = nullptr);

  // Anchors as fractions of the parent's rectangle, (0, 0) its lower-left corner, (1, 1) its upper right.
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vec2 value);
  void SetAnchorMax(Vec2 value);
  void SetAnchors(Vec2 min, Vec2 max);
  // The point of the own rectangle that sits at the anchored position, as fractions of its size.
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 value);
  // The pivot's offset from the anchor reference point (the anchors, placed by the pivot), in the
  // parent's units.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 value);
  // Size beyond the span of the anchors: with both anchors at one point it is the size itself.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 value);
  // Sets the width or height without moving the anchors (the pivot stays where it is).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetWidth(float width) { SetSizeWithCurrentAnchors(Axis::Horizontal, width); }
  void SetHeight(float height) { SetSizeWithCurrentAnchors(Axis::Vertical, height); }

  // The own rectangle in local units, relative to the pivot.
  Rect rect() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  Vec2 size() const;

  // Shorthands on the object's Transform. Setting the local position moves the anchored position.
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 value);
  Vec3 localScale() const;
  void SetLocalScale(Vec3 value);
  // Rotation about z in degrees, read back in [0, 360).
  float localRotationZ() const;
  void SetLocalRotationZ(float degrees);

  // Corners in world units (screen pixels under a screen-space canvas): lower-left, upper-left,
  // upper-right, lower-right, with every parent's scale and rotation applied.
  std::array<Vec3, 4> worldCorners() const;
  // Axis-aligned bounds of the world corners.
  Rect worldRect() const;
  // The rectangle on the screen in pixels, origin bottom-left (the world rectangle under a
  // screen-space canvas; absent from a canvas it is the world rectangle as well).
  Rect screenRect() const;
  // True when the screen point falls inside the rotated and scaled rectangle (edges inside); a
  // rectangle with a zero scale or size is never hit.
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  // Screen point to the local units of this rectangle (relative to the pivot); false when the
  // transform cannot be inverted (a zero scale).
  bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;

  // The nearest Canvas on this object or an ancestor, and the topmost such canvas.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;
  // The parent object's RectTransform, if it has one.
  RectTransform* parentRect() const;

  // Brings the object's Transform in line with the layout (parents first). Every read above does it;
  // the window and the event system call it before walking a tree whose transforms they read directly.
  void Sync() const;

 private:
  Vec2 AnchorReference() const;  // the anchor reference point in the parent's local units
  // Tells the world a widget's rectangle changed, so pointer answers are evaluated again.
  void NoteLayoutChange() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  mutable Vec2 anchoredPosition_{};
  mutable Vec2 writtenLocal_{};  // the local x, y last written to the Transform
  mutable bool synced_ = false;

  // The widget's plane on the screen and its rectangle, kept for hit tests: valid while the
  // world's widget layout version and the screen size are the ones they were worked out for. Only
  // marked widget transforms keep it, since only their changes move that version.
  struct Geometry {
    Vec3 origin, xAxis, yAxis;
    Rect rect;
  };
  const Geometry& HitGeometry() const;
  mutable Geometry geometry_{};
  mutable uint64_t geometryVersion_ = 0;
  mutable Vec2 geometryScreen_{};
};

}  // namespace vexa::host
