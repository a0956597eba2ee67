// The screen that restores a profile from its secret code. Comes with the next piece of the menus.
#pragma once

#include <string_view>

#include "menu/base_menu_manager.h"

namespace vexa {

class RestoreProfileManager : public BaseMenuManager<RestoreProfileManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.RestoreProfileManager";

  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
