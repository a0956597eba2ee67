// A button that shows an on or an off state: its image takes `onImage` or `offImage` (and the
// matching tint) and its first caption turns black (on) or white (off). Tabs and sub-tabs of the
// pre-game screen are these.
#pragma once

#include <string>

#include "host/behaviour.h"
#include "host/color.h"

namespace vexa {

class ToggleButton : public host::Behaviour {
 public:
  std::string onImage;
  std::string offImage;
  // Tints of the two states, so a black caption always sits on a light tile.
  host::Color onColor = host::Color::white();
  host::Color offColor = host::Color::white();
  bool isOn = false;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);
};

}  // namespace vexa
