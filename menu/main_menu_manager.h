// The main menu the Menu scene opens on: the greeting with the player's name, Story and Survival
// (both lead to the pre-game screen; Story at stage 1 starts the first stage at once), and the
// buttons of the settings, statistics, credits and story screens. The back key here asks whether to
// quit, as a phone's does, and Quit ends the game with the profile saved.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "menu/base_menu_manager.h"
#include "profile/backend_responses.h"

namespace vexa::host {
class Button;
class Text;
}  // namespace vexa::host

namespace vexa {

class MainMenuManager : public BaseMenuManager<MainMenuManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.MainMenuManager";

  host::Ref<host::GameObject> buildVersionLabel;
  host::Ref<host::GameObject> profileStatsButton;
  host::Ref<host::GameObject> settingsButton;
  host::Ref<host::Button> storyButton;
  host::Ref<host::Button> survButton;
  host::Ref<host::Button> creditsButton;
  host::Ref<host::Button> logoButton;
  host::Ref<host::Text> nameText;

  void Init() override;
  void Update() override;
  void Reinit() override { SetPlayerName(); }
  void SetPlayerName();

  // "Hi, " + name + "!", shown as plain text (see SetPlayerName).
  static std::string Greeting(const std::string& playerName);

 private:
  void OpenPreGame();
  // Sends the statistics of this visit and opens the profile screen with the backend's answer.
  void OpenProfileStats();
  void OnStatisticsSent(const std::optional<ResponseSetStatistics>& response);
  void AskToQuit();
};

}  // namespace vexa
