// The profile statistics and leaderboard screens. Come with the next piece of the menus: the main
// menu's profile button stays disabled until then.
#pragma once

#include <string_view>

#include "menu/base_menu_manager.h"
#include <optional>

#include "profile/backend_responses.h"

namespace vexa {

class ProfileMenuManager : public BaseMenuManager<ProfileMenuManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.ProfileMenuManager";
  std::optional<ResponseSetStatistics> statistics;
  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
