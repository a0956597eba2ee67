// The profile screen: the player's name over two tabs, Leaderboards (each statistic's value, world
// place and best result) and General Stats (the player's own totals), both built from the last
// statistics answer of the backend, which the main menu hands over before it opens the screen.
#pragma once

#include <optional>
#include <string_view>

#include "menu/base_menu_manager.h"
#include "profile/backend_responses.h"

namespace vexa::host {
class Button;
class Text;
}  // namespace vexa::host

namespace vexa {

class ProfileMenuManager : public BaseMenuManager<ProfileMenuManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.ProfileMenuManager";
  // The phone's back key does what Back does.
  void Update() override;

  host::Ref<host::Button> leaderboardsToggleButton;
  host::Ref<host::Button> generalStatsToggleButton;
  host::Ref<host::Text> playerNameText;
  host::Ref<host::GameObject> LeaderboardsPanel;  // carries a ProfileLeaderboardsManager
  host::Ref<host::GameObject> generalStatsPanel;  // carries a ProfileGeneralStatsManager
  std::optional<ResponseSetStatistics> statistics;

  // Every opening shows the Leaderboards tab and rebuilds both tables from `statistics`.
  void Reinit() override;

 private:
  void SelectTab(bool leaderboards, bool withSound);
};

}  // namespace vexa
