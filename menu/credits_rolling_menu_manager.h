// The credits screen. Comes with the next piece of the menus: the main menu's credits button stays
// disabled until then.
#pragma once

#include <string_view>

#include "menu/base_menu_manager.h"

namespace vexa {

class CreditsRollingMenuManager : public BaseMenuManager<CreditsRollingMenuManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.CreditsRollingMenuManager";

  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
