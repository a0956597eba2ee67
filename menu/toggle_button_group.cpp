/*
 * Drives a row of buttons by writing each one's state through ControlToggleButtonExtension, which
 * looks up the ToggleButton on the button's object. The group stores no selection of its own: the
 * state lives in the toggles.
 */
#include "menu/toggle_button_group.h"

#include "host/button.h"
#include "host/game_object.h"
#include "menu/toggle_button.h"

namespace vexa {

void ToggleButtonGroup::SelectButton(const host::Button* button) {
  // A null argument matches nothing, not even an empty slot.
  for (const auto& b : buttons) ControlToggleButtonExtension::SetToggleState(b.get(), b.get() == button && button);
}

void ToggleButtonGroup::DeselectAll() {
  for (const auto& b : buttons) ControlToggleButtonExtension::SetToggleState(b.get(), false);
}

void ControlToggleButtonExtension::SetToggleState(host::Button* button, bool isOn) {
  if (!button) return;
  if (auto* toggle = button->gameObject().GetComponent<ToggleButton>()) toggle->SetIsOn(isOn);
}

bool ControlToggleButtonExtension::GetToggleState(const host::Button* button) {
  if (!button) return false;
  const auto* toggle = button->gameObject().GetComponent<ToggleButton>();
  return toggle != nullptr && toggle->IsOn();
}

}  // namespace vexa
