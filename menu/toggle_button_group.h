// A row of toggle buttons of which at most one is on. SelectButton turns on the given button and
// every other off; a button outside the group turns them all off.
#pragma once

#include <vector>

#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class Button;
}

namespace vexa {

class ToggleButtonGroup : public host::Behaviour {
 public:
  std::vector<host::Ref<host::Button>> buttons;

  void SelectButton(const host::Button* button);
  void DeselectAll();
};

// Toggle state read and written through a plain button: nothing happens (false is read) when the
// button carries no ToggleButton.
class ControlToggleButtonExtension {
 public:
  static void SetToggleState(host::Button* button, bool isOn);
  static bool GetToggleState(const host::Button* button);
};

}  // namespace vexa
