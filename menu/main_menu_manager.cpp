#include "menu/main_menu_manager.h"

#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/text.h"
#include "menu/activity_panel_manager.h"
#include "menu/credits_rolling_menu_manager.h"
#include "menu/menu_scene_link.h"
#include "menu/popup_panel_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu/profile_menu_manager.h"
#include "menu/result_statistics.h"
#include "menu/settings_menu_manager.h"
#include "menu/story_panel_manager.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"
#include "profile/statistics_manager.h"

namespace vexa {
namespace {

Profile& CurrentProfile() { return ProfileManager::Instance().Profile(); }

}  // namespace

std::string MainMenuManager::Greeting(const std::string& playerName) { return "Hi, " + playerName + "!"; }

void MainMenuManager::SetPlayerName() {
  // The greeting carries no markup of its own: with markup off, a "<" in a name (a restored
  // profile is outside input) shows as written and can never open a tag.
  if (nameText) nameText->SetSupportRichText(false);
  menu_ui::SetText(nameText, Greeting(CurrentProfile().playerName.value_or("")));
}

void MainMenuManager::OpenPreGame() {
  PreGameUpdateManager& preGame = PreGameUpdateManager::Instance();
  preGame.prevoiusPanel = currentPanel;
  preGame.OpenMenu();
}

void MainMenuManager::OpenProfileStats() {
  MenuSounds::Play(MenuSound::ButtonClick);
  ActivityPanelManager::Instance().OpenActivityScreen();
  // What this visit counted goes first, so the answer includes it.
  StatisticsManager& statistics = StatisticsManager::Instance();
  statistics.SaveCurrentStatistics();
  statistics.SendStatistics([this](const std::optional<ResponseSetStatistics>& response) { OnStatisticsSent(response); },
                            host::Ref<host::Component>(this));
}

void MainMenuManager::OnStatisticsSent(const std::optional<ResponseSetStatistics>& response) {
  ActivityPanelManager::Instance().CloseActivityScreen();
  std::string error;
  if (!response || !ResultStatistics::Parse(response->data, &error)) {
    if (response) host::LogWarning("Profile statistics not shown: " + error);
    InfoPopupPanelManager& info = InfoPopupPanelManager::Instance();
    info.Init("Error Getting Stats", "Please, try again later.");
    info.ShowPopup();
    return;
  }
  ProfileMenuManager& profileMenu = ProfileMenuManager::Instance();
  profileMenu.statistics = *response;
  profileMenu.prevoiusPanel = currentPanel;
  profileMenu.OpenMenu();
}

void MainMenuManager::Update() {
  if (!IsOpen() || !host::Engine::Current().input().GetBackKeyDown()) return;
  // The story panel over the main menu takes the key itself.
  if (const StoryPanelManager* story = StoryPanelManager::TryInstance(); story && story->IsOpen()) return;
  PopupPanelManager* popup = PopupPanelManager::TryInstance();
  if (popup == nullptr) return;
  // Back again while the question shows is "stay"; another popup on top keeps its own back key.
  if (menu_ui::IsShown(popup->currentPanel)) {
    MenuSounds::Play(MenuSound::ButtonClick);
    popup->ClosePopup();
    return;
  }
  const InfoPopupPanelManager* info = InfoPopupPanelManager::TryInstance();
  if (info != nullptr && info->IsShown()) return;
  AskToQuit();
}

void MainMenuManager::AskToQuit() {
  MenuSounds::Play(MenuSound::ButtonClick);
  PopupPanelManager& popup = PopupPanelManager::Instance();
  popup.Init("Quit VEXA?", "Your progress is saved on this device.", "Quit",
             [] {
               MenuSounds::Play(MenuSound::ButtonClick);
               ProfileManager::Instance().SaveProfile();
               // After this frame: it is still walking the objects the shutdown frees.
               host::Engine::Current().Shutdown();
             },
             "Stay", [] { MenuSounds::Play(MenuSound::ButtonClick); });
  popup.ShowPopup();
}

void MainMenuManager::Init() {
  if (buildVersionLabel) {
    menu_ui::SetText(menu_ui::FirstText(buildVersionLabel.get()) ? menu_ui::FirstText(buildVersionLabel.get())
                                                                  : buildVersionLabel->GetComponent<host::Text>(),
                     "Build: " + ProfileManager::Instance().buildVersion.value_or(""));
  }
  // After a stage the pre-game screen opens itself; a new player first meets the name input.
  const bool visible = CurrentProfile().IsPlayerCreated() && !MenuSceneLink::WasPlayed();
  menu_ui::Show(currentPanel, visible);

  menu_ui::OnClick(menu_ui::ButtonOf(settingsButton.get()), [] {
    MenuSounds::Play(MenuSound::ButtonClick);
    SettingsMenuManager::Instance().OpenMenu();
  });
  menu_ui::OnClick(menu_ui::ButtonOf(profileStatsButton.get()), [this] { OpenProfileStats(); });
  menu_ui::OnClick(survButton, [this] {
    MenuSounds::Play(MenuSound::ButtonClick);
    CurrentProfile().gameMode = GameMode::Survival;
    ProfileManager::Instance().MarkDirty();
    OpenPreGame();
  });
  menu_ui::OnClick(storyButton, [this] {
    CurrentProfile().gameMode = GameMode::Story;
    ProfileManager::Instance().MarkDirty();
    if (CurrentProfile().playerStage == 1) {
      // The very first stage starts at once: no upgrade can be bought before it.
      MenuSounds::Play(MenuSound::StageStartClick);
      PlayerManager::Instance().PlayLevel();
      return;
    }
    MenuSounds::Play(MenuSound::ButtonClick);
    OpenPreGame();
  });
  menu_ui::OnClick(creditsButton, [] {
    MenuSounds::Play(MenuSound::ButtonClick);
    CreditsRollingMenuManager::Instance().OpenMenu();
  });
  menu_ui::OnClick(logoButton, [] {
    MenuSounds::Play(MenuSound::ButtonClick);
    StoryPanelManager::Instance().OpenPanel();
  });

  if (visible) SetPlayerName();
  MenuSounds::MenuEntered();
}

}  // namespace vexa
