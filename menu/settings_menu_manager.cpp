/*
 * Runs the settings screen: two sound switches and the buttons for changing the name, backing up
 * and restoring. Init connects the buttons and listeners; a flipped switch is applied to the sound
 * manager, written to the profile, saved and reported to analytics. A backup opens the activity
 * screen and sends a request, and its success or error handler closes that screen before showing
 * the secret code or a message. ShowSwitches goes the other way, from profile to switches, and can
 * be called again whenever the profile was replaced.
 */
#include "menu/settings_menu_manager.h"

#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "fx/toggle_controller.h"
#include "host/log.h"
#include "host/toggle.h"
#include "menu/activity_panel_manager.h"
#include "menu/backend_answer_guard.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_back_key.h"
#include "menu/name_change_manager.h"
#include "menu/popup_panel_manager.h"
#include "menu/restore_profile_manager.h"
#include "menu/save_profile_manager.h"
#include "net/network_manager.h"
#include "profile/profile_manager.h"
#include "services/analytics.h"

namespace vexa {

void SettingsMenuManager::Update() {
  if (IsOpen() && MenuBackKey::Pressed()) BackButtonClick();
}
namespace {

void ShowLook(const host::Ref<host::Toggle>& toggle) {
  if (!toggle) return;
  if (auto* look = toggle->gameObject().GetComponent<ToggleController>()) look->ChangeToggle(toggle->isOn());
}

void ShowInfo(const std::string& title, const std::string& content) {
  InfoPopupPanelManager& info = InfoPopupPanelManager::Instance();
  info.Init(title, content);
  info.ShowPopup();
}

}  // namespace

void SettingsMenuManager::Init() {
  menu_ui::OnClick(menu_ui::ButtonOf(changeNameButton.get()), [this] {
    MenuSounds::Play(MenuSound::ButtonClick);
    NameChangeManager& names = NameChangeManager::Instance();
    // Set before the menu opens, so that it knows which panel it was opened from.
    names.prevoiusPanel = currentPanel;
    names.OpenMenu();
  });
  menu_ui::OnClick(menu_ui::ButtonOf(saveProfileButton.get()), [this] { OnSaveProfilePressed(); });
  menu_ui::OnClick(menu_ui::ButtonOf(restoreProfileButton.get()), [this] {
    MenuSounds::Play(MenuSound::ButtonClick);
    RestoreProfileManager& restore = RestoreProfileManager::Instance();
    restore.prevoiusPanel = currentPanel;
    restore.OpenMenu();
  });

  ShowSwitches();
  // Our own listener replaced, the look's (which follows every change) kept.
  if (musicToggle) {
    // The handle of the earlier listener is kept so that a repeated Init replaces it. Two
    // listeners would save the profile and send the analytics event twice for one flip.
    musicToggle->onValueChanged.RemoveListener(musicListener_);
    musicListener_ = musicToggle->onValueChanged.AddListener(*this, [this](bool on) { OnMusicValueChanged(on); });
  }
  if (sfxToggle) {
    sfxToggle->onValueChanged.RemoveListener(sfxListener_);
    sfxListener_ = sfxToggle->onValueChanged.AddListener(*this, [this](bool on) { OnSFXValueChanged(on); });
  }
}

void SettingsMenuManager::ShowSwitches() {
  const Profile& profile = ProfileManager::Instance().Profile();
  // Set without notifying, because showing a stored value is not a change by the player. Otherwise
  // the handlers below would save the profile and send analytics each time the switches are
  // refreshed.
  if (sfxToggle) sfxToggle->SetIsOnWithoutNotify(profile.SFXEnabled);
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(profile.musicEnabled);
  // The silent set above raises no change event, and the look normally follows that event, so it
  // is updated by hand here.
  ShowLook(sfxToggle);
  ShowLook(musicToggle);
}

void SettingsMenuManager::Deinit() { MainMenuManager::Instance().OpenMenu(); }

void SettingsMenuManager::OnMusicValueChanged(bool enable) {
  ProfileManager& profiles = ProfileManager::Instance();
  if (SoundManager* sound = SoundManager::TryInstance()) {
    // Enabled before the track starts and stopped before it is disabled, so a player that asks
    // whether music is on never refuses the switch it was just given.
    if (enable) {
      sound->SetMusicEnabled(true);
      sound->musicController().PlayMenuMusic();
    } else {
      sound->musicController().StopMenuMusic();
      sound->SetMusicEnabled(false);
    }
  }
  // Written even when there is no sound manager, so the player's choice is still stored.
  profiles.Profile().musicEnabled = enable;
  profiles.SaveProfile();
  Analytics::Send("Music", {{"music_value", enable}});
}

void SettingsMenuManager::OnSFXValueChanged(bool enable) {
  Analytics::Send("SFX", {{"sfx_value", enable}});
  ProfileManager& profiles = ProfileManager::Instance();
  // Through the sound manager, so switching effects off silences what is playing at once.
  if (SoundManager* sound = SoundManager::TryInstance()) sound->SetSFXEnabled(enable);
  // Stored after the sound manager has been told, and also when there is none, so the choice is
  // kept in the profile either way.
  profiles.Profile().SFXEnabled = enable;
  profiles.SaveProfile();
}

void SettingsMenuManager::OnSaveProfilePressed() {
  MenuSounds::Play(MenuSound::ButtonClick);
  ActivityPanelManager::Instance().OpenActivityScreen();
  // The profile as it is now goes into the backup.
  ProfileManager::Instance().SaveIfDirty();
  NetworkManager* network = NetworkManager::TryInstance();
  if (!network) {
    // Uses the same handler as a failed request, so the activity screen opened above is closed and
    // the player gets a message.
    OnResponseError(std::string(BackendRequests::kNoBackend), 0, ResponseType::SaveProfile);
    return;
  }
  const BackendAnswerGuard guard;
  network->SaveProfile(guard.Success([this](const BackendResponse& r) { OnResponseSuccees(r); }),
                       guard.Error([this](const std::string& e, long code, ResponseType type) {
                         OnResponseError(e, code, type);
                       }),
                       host::Ref<host::Component>(this));
}

void SettingsMenuManager::OnResponseSuccees(const BackendResponse& response) {
  const auto* saved = std::get_if<ResponseSaveProfile>(&response);
  // An answer of any other type is ignored.
  if (!saved) return;
  ActivityPanelManager::Instance().CloseActivityScreen();
  // Without a code the player could never fetch the backup again, so an empty one is reported as a
  // failure even though the request itself succeeded.
  if (saved->SecretCode.empty()) {
    ShowInfo("Error", "Profile was not saved");
    return;
  }
  SaveProfileManager& backup = SaveProfileManager::Instance();
  // The code goes in before the screen opens, so the player does not first see an empty or older
  // text.
  backup.ShowCode(saved->SecretCode);
  backup.prevoiusPanel = currentPanel;
  backup.OpenMenu();
  Analytics::Send("profile_save", {});
}

void SettingsMenuManager::OnResponseError(const std::string& error, long errorCode, ResponseType responseType) {
  // Errors of other request types are left alone, so they neither close the activity screen nor
  // claim that the backup failed.
  if (responseType != ResponseType::SaveProfile) return;
  ActivityPanelManager::Instance().CloseActivityScreen();
  // The log gets the error text and its number, while the player sees only a short general
  // message.
  host::LogWarning("Profile backup failed (" + std::to_string(errorCode) + "): " + error);
  ShowInfo("Error", "Profile was not saved");
}

}  // namespace vexa
