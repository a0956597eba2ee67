// A button that shows an on or an off state: its image takes `onImage` or `offImage` and its first
// caption turns black (on) or white (off). Tabs and sub-tabs of the pre-game screen are these.
#pragma once

#include <string>

#include "host/behaviour.h"

namespace vexa {

class ToggleButton : public host::Behaviour {
 public:
  std::string onImage;
  std::string offImage;
  bool isOn = false;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);
};

}  // namespace vexa
