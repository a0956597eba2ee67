// The name change screen of the settings. Comes with the next piece of the menus.
#pragma once

#include <string_view>

#include "menu/base_menu_manager.h"

namespace vexa {

class NameChangeManager : public BaseMenuManager<NameChangeManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.NameChangeManager";
  static constexpr int maxNameLength = 15;
  static constexpr int minNameLength = 1;
  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
