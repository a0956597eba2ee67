// The screen that shows the secret code a profile backup was stored under, so the player can
// write it down and restore the profile on another device. The code lives in this screen's text
// only while the screen is open: it is never logged, saved or kept once the player leaves.
#pragma once

#include <string>
#include <string_view>

#include "menu/base_menu_manager.h"

namespace vexa::host {
class Text;
}

namespace vexa {

class SaveProfileManager : public BaseMenuManager<SaveProfileManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.SaveProfileManager";
  // The phone's back key does what Back does.
  void Update() override;

  host::Ref<host::Text> secreteCodeText;

  // Puts the code into the screen's text, shown as written.
  void ShowCode(const std::string& code);
  void Deinit() override;
};

}  // namespace vexa
