/*
 * Answers how opaque a graphic is drawn and whether a pointer stops at it, combining its own
 * fields with the groups, masks and canvas found through its object.
 */
#include "host/graphic.h"

#include "host/canvas.h"
#include "host/canvas_group.h"
#include "host/game_object.h"
#include "host/rect_mask.h"
#include "host/rect_transform.h"
#include "host/transform.h"
#include "host/world.h"

namespace vexa::host {

void Graphic::SetRaycastTarget(bool value) {
  raycastTarget_ = value;
  // Changing the flag alters what a pointer can hit, so the world is told when the object is a
  // widget.
  if (transform().widget()) gameObject().world().NoteWidgetLayoutChange();
}

// A colour alpha of 0.5 under a group result of 0.4 gives 0.2.
float Graphic::drawnAlpha() const { return color_.a * CanvasGroup::AlphaFor(gameObject()); }

RectTransform& Graphic::rectTransform() const {
  if (!rectTransform_) rectTransform_ = &RectTransform::Of(gameObject());
  return *rectTransform_;
}

Rect Graphic::screenRect() const { return rectTransform().screenRect(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::IsRaycastHit(Vec2 screenPoint) const {
  if (!raycastTarget_ || !isActiveAndEnabled()) return false;
  // The rectangle first: most graphics are missed there, before the walks up the tree.
  if (!rectTransform().ContainsScreenPoint(screenPoint)) return false;
  if (!CanvasGroup::BlocksRaycastsFor(gameObject())) return false;
  return RectMask::PassesMasks(gameObject(), screenPoint);
}

}  // namespace vexa::host
