// The two-state look of a switch: the track's picture, which of the two captions is dark and where
// the knob (the check mark) sits follow the toggle's value.
#pragma once

#include <string>

#include "host/behaviour.h"
#include "host/color.h"
#include "host/ref.h"

namespace vexa {

namespace host {
class GameObject;
}

class ToggleController : public host::Behaviour {
 public:
  host::Ref<host::GameObject> checkMark;
  host::Ref<host::GameObject> background;
  host::Ref<host::GameObject> textOff;
  host::Ref<host::GameObject> textOn;
  std::string backgroundOn;
  std::string backgroundOff;
  // Tints of the track with each picture; white shows the pictures as they are. A scene whose
  // pictures are still placeholders tells the two states apart by these.
  host::Color backgroundOnColor = host::Color::white();
  host::Color backgroundOffColor = host::Color::white();

  void Start() override;

  void ChangeToggle(bool isOn);
};

}  // namespace vexa
