/*
 * Sends a typed secret code to the backend and replaces the local profile with the backup that
 * comes back. OnRestoreButtonPressed opens the activity screen and starts the request; the success
 * or error handler closes it before showing a message. A readable backup is loaded, fitted to this
 * device and saved, and then the screen goes back. The typed code is cleared on opening, on
 * leaving and after a successful restore.
 */
#include "menu/restore_profile_manager.h"

#include "audio/sound_manager.h"
#include "host/button.h"
#include "host/input_field.h"
#include "host/log.h"
#include "menu/activity_panel_manager.h"
#include "menu/backend_answer_guard.h"
#include "menu/menu_back_key.h"
#include "menu/name_input_manager.h"
#include "menu/popup_panel_manager.h"
#include "menu/settings_menu_manager.h"
#include "net/network_manager.h"
#include "profile/profile_manager.h"
#include "services/analytics.h"

namespace vexa {

void RestoreProfileManager::Update() {
  if (IsOpen() && MenuBackKey::Pressed()) BackButtonClick();
}
namespace {

void ShowInfo(const std::string& title, const std::string& content) {
  InfoPopupPanelManager& info = InfoPopupPanelManager::Instance();
  info.Init(title, content);
  info.ShowPopup();
}

// After a restore: the restored name kept to the name rule (another device, or an older game,
// may have written any text), and the restored sound settings in force.
void TakeOverRestoredProfile(const std::string& previousName) {
  Profile& profile = ProfileManager::Instance().Profile();
  const std::string cleaned =
      NameInputManager::CheckName(profile.playerName.value_or(""), NameInputManager::maxNameLength).text;
  // A restored name that has nothing left after cleaning falls back to the name used on this
  // device before the restore.
  profile.playerName = cleaned.empty() ? previousName : cleaned;
  if (SoundManager* sound = SoundManager::TryInstance()) {
    sound->SetMusicEnabled(profile.musicEnabled);
    sound->SetSFXEnabled(profile.SFXEnabled);
  }
  // The settings switches would otherwise go on showing the values from before the restore.
  if (SettingsMenuManager* settings = SettingsMenuManager::TryInstance()) settings->ShowSwitches();
}

}  // namespace

void RestoreProfileManager::Init() {
  menu_ui::OnClick(restoreProfileButton, [this] { OnRestoreButtonPressed(); });
  if (secretCodeInputField) {
    // Old listeners go first, so a second Init does not make one submit start two requests.
    secretCodeInputField->onSubmit.RemoveAllListeners();
    secretCodeInputField->onSubmit.AddListener(*this, [this](const std::string&) { OnRestoreButtonPressed(); });
  }
}

void RestoreProfileManager::Reinit() {
  ClearCode();
  if (secretCodeInputField) {
    secretCodeInputField->Select();
    secretCodeInputField->ActivateInputField();
  }
}

void RestoreProfileManager::Deinit() { ClearCode(); }

void RestoreProfileManager::ClearCode() {
  secretCode.clear();
  // Cleared without notifying, so the field's change listeners do not take this for typing.
  if (secretCodeInputField) secretCodeInputField->SetTextWithoutNotify("");
}

void RestoreProfileManager::OnRestoreButtonPressed() {
  MenuSounds::Play(MenuSound::ButtonClick);
  // Without an input field the code is empty and ends in the prompt below, before the activity
  // screen is opened.
  secretCode = secretCodeInputField ? secretCodeInputField->text() : std::string();
  if (secretCode.empty()) {
    ShowInfo("Error", "Please, input secret code");
    return;
  }
  ActivityPanelManager::Instance().OpenActivityScreen();
  NetworkManager* network = NetworkManager::TryInstance();
  if (!network) {
    // Goes through the normal error handler, which closes the activity screen opened above and
    // tells the player.
    OnResponseError(std::string(BackendRequests::kNoBackend), 0, ResponseType::GetProfile);
    return;
  }
  const BackendAnswerGuard guard;
  network->GetProfile(guard.Success([this](const BackendResponse& r) { OnResponseSuccees(r); }),
                      guard.Error([this](const std::string& e, long code, ResponseType type) {
                        OnResponseError(e, code, type);
                      }),
                      secretCode, host::Ref<host::Component>(this));
  // The request holds its own copy; the screen keeps only what the field shows.
  secretCode.clear();
}

void RestoreProfileManager::OnResponseSuccees(const BackendResponse& response) {
  const auto* answer = std::get_if<ResponseGetProfile>(&response);
  if (!answer) return;
  ActivityPanelManager::Instance().CloseActivityScreen();
  if (answer->Data.empty()) {
    ShowInfo("Error", "Profile was not restored");
    return;
  }
  ProfileManager& profiles = ProfileManager::Instance();
  // Copied by value before the backup is loaded, because loading replaces the profile this name is
  // read from.
  const std::string previousName = profiles.Profile().playerName.value_or("");
  std::string error;
  if (!profiles.FromBase64Profile(answer->Data, &error)) {
    // The profile on this device stays exactly as it was.
    ShowInfo("Error", "Profile was not restored");
    return;
  }
  TakeOverRestoredProfile(previousName);
  // Saved only after the name has been cleaned, so the stored profile holds the checked name and
  // not the raw one from the backup.
  profiles.SaveProfile();
  ShowInfo("Success", "Profile has been restored successfully.");
  Analytics::Send("profile_restore", {});
  ClearCode();
  GoToBack();
}

void RestoreProfileManager::OnResponseError(const std::string& error, long errorCode, ResponseType responseType) {
  // An error that belongs to another kind of request must not close this request's activity screen
  // or report a failed restore.
  if (responseType != ResponseType::GetProfile) return;
  ActivityPanelManager::Instance().CloseActivityScreen();
  host::LogWarning("Profile restore request failed (" + std::to_string(errorCode) + "): " + error);
  ShowInfo("Error", "Sorry, loading failed");
}

}  // namespace vexa
