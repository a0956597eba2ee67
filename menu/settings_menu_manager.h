// The settings screen of the main menu: the music and sound-effect switches (kept in the profile),
// and the doors to the name change, the profile backup (whose secret code the backend answers
// with) and the restore by code. Back returns to the main menu, greeting the player by the name
// they may just have changed.
#pragma once

#include <string>
#include <string_view>

#include "menu/base_menu_manager.h"
#include "profile/backend_responses.h"

namespace vexa::host {
class Toggle;
}

namespace vexa {

class SettingsMenuManager : public BaseMenuManager<SettingsMenuManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.SettingsMenuManager";
  // The phone's back key does what Back does.
  void Update() override;

  host::Ref<host::GameObject> changeNameButton;
  host::Ref<host::GameObject> saveProfileButton;
  host::Ref<host::GameObject> restoreProfileButton;
  // Each carries its toggle look (a ToggleController) on the same object.
  host::Ref<host::Toggle> sfxToggle;
  host::Ref<host::Toggle> musicToggle;

  void Init() override;
  void Deinit() override;

  void OnMusicValueChanged(bool enable);
  void OnSFXValueChanged(bool enable);
  void OnSaveProfilePressed();
  void OnResponseSuccees(const BackendResponse& response);
  void OnResponseError(const std::string& error, long errorCode, ResponseType responseType);

  // The switches as the profile has them, without telling anyone (after a restore replaced it).
  void ShowSwitches();

 private:
  int musicListener_ = -1;
  int sfxListener_ = -1;
};

}  // namespace vexa
