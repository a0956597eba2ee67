/*
 * Connects the pause menu's switches and buttons to the sound, the profile and the running stage.
 * Awake binds the two switches to their handlers, which apply a change to the sound and then save
 * the profile. SetToggles goes the other way, from profile to switches, without setting those
 * handlers off. Resuming and quitting both act on the universe first and then switch this object
 * off.
 */
#include "hud/pause_menu_manager.h"

#include "audio/menu_sound_controller.h"
#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "battle/level/universe_manager.h"
#include "fx/toggle_controller.h"
#include "host/game_object.h"
#include "host/toggle.h"
#include "profile/profile_manager.h"
#include "services/analytics.h"

namespace vexa {

void PauseMenuManager::Awake() {
  // A second call must not add the listeners again, or one tap would run its handler twice.
  if (bound_) return;
  bound_ = true;
  if (musicToggle) musicToggle->onValueChanged.AddListener(*this, [this](bool on) { MusicButtonPressed(on); });
  if (sfxToggle) sfxToggle->onValueChanged.AddListener(*this, [this](bool on) { SfxButtonPressed(on); });
}

void PauseMenuManager::Click() {
  if (SoundManager* sound = SoundManager::TryInstance()) sound->menuSoundController().ButtonClick();
}

// Setting the values with notice would run the handlers, which would play a click, start or stop
// the music and save the profile just from filling in the menu. The looks come last because they
// read the values set here.
void PauseMenuManager::SetToggles() {
  const Profile& profile = ProfileManager::Instance().Profile();
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(profile.musicEnabled);
  if (sfxToggle) sfxToggle->SetIsOnWithoutNotify(profile.SFXEnabled);
  if (quitGamePopUp) quitGamePopUp->SetActive(false);
  ShowToggleLooks();
}

void PauseMenuManager::ShowToggleLooks() {
  for (const host::Ref<host::Toggle>& toggle : {musicToggle, sfxToggle}) {
    if (!toggle) continue;
    if (auto* look = toggle->gameObject().GetComponent<ToggleController>()) look->ChangeToggle(toggle->isOn());
  }
}

void PauseMenuManager::MusicButtonPressed(bool on) {
  SoundManager* sound = SoundManager::TryInstance();
  if (sound) {
    if (on) {
      sound->musicController().PlayGameMusic();
    } else {
      sound->musicController().StopGameMusic();
    }
  }
  Click();
  // The choice is stored even when there is no sound manager to act on it.
  ProfileManager& profiles = ProfileManager::Instance();
  profiles.Profile().musicEnabled = on;
  profiles.SaveProfile();
}

void PauseMenuManager::SfxButtonPressed(bool on) {
  ProfileManager& profiles = ProfileManager::Instance();
  // Through the sound manager, so switching effects off silences what is playing at once.
  if (SoundManager* sound = SoundManager::TryInstance()) {
    sound->SetSFXEnabled(on);
  } else {
    // With no sound manager the flag is written here, so the save below still keeps the choice.
    profiles.Profile().SFXEnabled = on;
  }
  profiles.SaveProfile();
}

void PauseMenuManager::ClosePausePanel() {
  Click();
  if (UniverseManager* universe = UniverseManager::TryInstance()) universe->UnPause();
  gameObject().SetActive(false);
  Analytics::Send("game_resume", {});
}

void PauseMenuManager::QuitPopUpShow() {
  Click();
  if (quitGamePopUp) quitGamePopUp->SetActive(true);
}

void PauseMenuManager::QuitPopUpHide() {
  Click();
  if (quitGamePopUp) quitGamePopUp->SetActive(false);
}

void PauseMenuManager::BackKeyPressed() {
  if (quitGamePopUp && quitGamePopUp->activeSelf()) {
    QuitPopUpHide();
  } else {
    ClosePausePanel();
  }
}

void PauseMenuManager::FinishGame() {
  Click();
  UniverseManager* universe = UniverseManager::TryInstance();
  // Read before GameOver is called, so the analytics event reports the values at the moment of
  // quitting. Without a universe both are sent as 0.
  const double hp = universe ? universe->fenceHP : 0.0;
  const double energy = universe ? universe->energy : 0.0;
  if (universe) universe->GameOver(LevelResult::failed);
  gameObject().SetActive(false);
  Analytics::Send("game_quit", {{"remaining_hp", hp}, {"remaining_energy", energy}});
}

}  // namespace vexa
