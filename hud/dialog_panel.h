// The shuttered dialogue panel of the battle interface. Shape only: the level flow starts the opening
// dialogue and waits while the panel is shown; the lines and voices come with the dialogue code.
#pragma once

#include <string_view>

#include "host/behaviour.h"
#include "host/game_object.h"

namespace vexa {

class DialogPanel : public host::Behaviour {
 public:
  void PlayDialog(std::string_view /*condition*/) {}
  void SkipDialog() {}
  void CancelDialog() {}
  // The panel is shown while its object is active.
  bool IsShown() const { return gameObject().activeInHierarchy(); }
};

}  // namespace vexa
