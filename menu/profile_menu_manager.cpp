/*
 * Drives the two-tab profile screen. Reinit selects the Leaderboards tab, writes the player's
 * name, connects the tab buttons, then parses the stored answer once and gives each panel's table
 * its own half of the result. SelectTab keeps the toggle group and the two panels in step, so
 * exactly one of the panels is asked to show.
 */
#include "menu/profile_menu_manager.h"

#include "host/button.h"
#include "host/game_object.h"
#include "host/text.h"
#include "menu/menu_back_key.h"
#include "menu/profile_general_stats_manager.h"
#include "menu/profile_leaderboards_manager.h"
#include "menu/result_statistics.h"
#include "menu/toggle_button.h"
#include "menu/toggle_button_group.h"
#include "profile/profile_manager.h"

namespace vexa {

void ProfileMenuManager::Update() {
  if (IsOpen() && MenuBackKey::Pressed()) BackButtonClick();
}

void ProfileMenuManager::SelectTab(bool leaderboards, bool withSound) {
  if (withSound) MenuSounds::Play(MenuSound::ButtonClick);
  const host::Ref<host::Button>& tab = leaderboards ? leaderboardsToggleButton : generalStatsToggleButton;
  if (currentPanel) {
    if (auto* group = currentPanel->GetComponent<ToggleButtonGroup>()) group->SelectButton(tab.get());
  }
  menu_ui::Show(LeaderboardsPanel, leaderboards);
  menu_ui::Show(generalStatsPanel, !leaderboards);
}

void ProfileMenuManager::Reinit() {
  // Silent, because the screen is opening and no tab was clicked.
  SelectTab(true, false);
  if (playerNameText) {
    // With rich text off, markup characters in a name appear as typed instead of being read as
    // formatting.
    playerNameText->SetSupportRichText(false);
    playerNameText->SetText(ProfileManager::Instance().Profile().playerName.value_or(""));
  }
  auto tabHandler = [this](bool leaderboards) {
    return [this, leaderboards] {
      const host::Ref<host::Button>& tab = leaderboards ? leaderboardsToggleButton : generalStatsToggleButton;
      // Pressing the tab that is already selected does nothing, not even the click sound.
      if (ControlToggleButtonExtension::GetToggleState(tab.get())) return;
      SelectTab(leaderboards, true);
    };
  };
  menu_ui::OnClick(leaderboardsToggleButton, tabHandler(true));
  menu_ui::OnClick(generalStatsToggleButton, tabHandler(false));

  // The main menu opens this screen only with an answer it could read; anything else shows empty
  // tables rather than the previous player's.
  ResultStatistics result;
  if (statistics) {
    // If parsing fails, result keeps its empty lists, and InitTable then clears the rows of the
    // previous opening.
    if (auto parsed = ResultStatistics::Parse(statistics->data)) result = std::move(*parsed);
  }
  if (LeaderboardsPanel) {
    if (auto* table = LeaderboardsPanel->GetComponent<ProfileLeaderboardsManager>()) {
      table->InitTable(result.leaderbordSections);
    }
  }
  if (generalStatsPanel) {
    if (auto* table = generalStatsPanel->GetComponent<ProfileGeneralStatsManager>()) {
      table->InitTable(result.generalStatsSections);
    }
  }
}

}  // namespace vexa
