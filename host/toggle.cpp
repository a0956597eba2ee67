/*
 * Routes clicks through SetIsOn, so they notify listeners as code changes do.
 */
#include "host/toggle.h"

#include "host/graphic.h"

namespace vexa::host {

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  isOn_ = value;
  ShowGraphic();
  // Fires last, so a listener already sees the new value and graphic.
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* value) {
  graphic_ = Ref<Graphic>(value);
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace vexa::host
