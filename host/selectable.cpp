#include "host/selectable.h"

#include "host/canvas_group.h"
#include "host/game_object.h"
#include "host/graphic.h"

namespace vexa::host {

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableFor(gameObject());
}

}  // namespace vexa::host
