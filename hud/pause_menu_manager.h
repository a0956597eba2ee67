// The pause menu of the Level scene, on the pause panel: resume, music and sound-effect switches
// kept in the profile, and quitting, which ends the stage as lost through the universe's single game
// over (so payouts, statistics and the finish screen are those of a fallen barrier).
#pragma once

#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class GameObject;
class Toggle;
}  // namespace vexa::host

namespace vexa {

class PauseMenuManager : public host::Behaviour {
 public:
  host::Ref<host::Toggle> musicToggle;
  host::Ref<host::Toggle> sfxToggle;
  host::Ref<host::GameObject> quitGamePopUp;

  void Awake() override;

  void SetToggles();
  void MusicButtonPressed(bool on);
  void SfxButtonPressed(bool on);
  void ClosePausePanel();
  void QuitPopUpShow();
  void QuitPopUpHide();
  void FinishGame();
  // The back key steps back: it closes the quit question when that is open, else resumes.
  void BackKeyPressed();

 private:
  void Click();
  // Each switch's look (its ToggleController) follows its changes by itself; a value set without
  // notice, as from the profile, needs telling.
  void ShowToggleLooks();
  bool bound_ = false;
};

}  // namespace vexa
