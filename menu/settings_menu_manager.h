// The settings screen (music, sound, name change, profile backup and restore). Comes with the next
// piece of the menus: the main menu's settings button stays disabled until then.
#pragma once

#include <string_view>

#include "menu/base_menu_manager.h"

namespace vexa {

class SettingsMenuManager : public BaseMenuManager<SettingsMenuManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.SettingsMenuManager";

  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
