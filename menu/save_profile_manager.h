// The screen that shows the secret code of a profile backup. Comes with the next piece of the menus.
#pragma once

#include <string_view>

#include "menu/base_menu_manager.h"

namespace vexa {

class SaveProfileManager : public BaseMenuManager<SaveProfileManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.SaveProfileManager";

  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
