// The phone's back key for the menu screens: a screen takes it as its Back button, but only when
// nothing lies over it that the player must answer first (a popup, the busy overlay).
#pragma once

namespace vexa {

class MenuBackKey {
 public:
  // Pressed this frame, with no popup and no busy overlay shown.
  static bool Pressed();
};

}  // namespace vexa
