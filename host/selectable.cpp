/*
 * Works out a widget's usability and screen rectangle afresh on each call, so no answer kept here
 * can go stale.
 */
#include "host/selectable.h"

#include "host/canvas_group.h"
#include "host/game_object.h"
#include "host/graphic.h"
#include "host/rect_transform.h"

namespace vexa::host {

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableFor(gameObject());
}

Rect Selectable::screenRect() const { return RectTransform::Of(gameObject()).screenRect(); }

}  // namespace vexa::host
