#include "menu/main_menu_manager.h"

#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/text.h"
#include "menu/activity_panel_manager.h"
#include "menu/credits_rolling_menu_manager.h"
#include "menu/menu_scene_link.h"
#include "menu/popup_panel_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu/profile_menu_manager.h"
#include "menu/settings_menu_manager.h"
#include "menu/story_panel_manager.h"
#include "menu/visuals_and_color_manager.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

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

void MainMenuManager::Update() {
  if (!IsOpen() || !host::Engine::Current().input().GetBackKeyDown()) return;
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
  menu_ui::OnClick(menu_ui::ButtonOf(profileStatsButton.get()), [] {
    MenuSounds::Play(MenuSound::ButtonClick);
    ProfileMenuManager::Instance().OpenMenu();
  });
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
  menu_ui::OnClick(logoButton, [] { MenuSounds::Play(MenuSound::ButtonClick); });

  // Screens that come with the next piece of the menus: their buttons stay disabled until then.
  const VisualsAndColorManager& palette = VisualsAndColorManager::Instance();
  auto enable = [&palette](host::Button* button, bool built) {
    menu_ui::SetInteractable(button, built);
    menu_ui::SetColor(menu_ui::Caption(button), built ? palette.normalColorTextButton : palette.disableColorTextButton);
  };
  enable(menu_ui::ButtonOf(settingsButton.get()), SettingsMenuManager::Instance().IsBuilt());
  enable(menu_ui::ButtonOf(profileStatsButton.get()), ProfileMenuManager::Instance().IsBuilt());
  enable(creditsButton.get(), CreditsRollingMenuManager::Instance().IsBuilt());
  // The logo's caption is the game's title, never greyed: only its tap waits for the story screen.
  menu_ui::SetInteractable(logoButton.get(), StoryPanelManager::Instance().IsBuilt());

  if (visible) SetPlayerName();
  MenuSounds::MenuEntered();
}

}  // namespace vexa
