/*
 * Pointer clicks and direct presses share one path, gated by IsInteractable.
 */
#include "host/button.h"

namespace vexa::host {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*event*/) { Press(); }

}  // namespace vexa::host
