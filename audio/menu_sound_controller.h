// The interface's one-clip sounds: buttons, purchases, bonuses and the finish screen. Each operation
// plays its clip once, centred, in the controller's category; an unset clip is skipped.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

// Pairs every method with one public clip handle, which has to be assigned before the method can
// be heard. A new sound needs a handle, a method and a one-line PlayClip body. There is no
// fallback between handles, so an unset one silences its own event alone.
class MenuSoundController : public SoundControllerBase {
 public:
  host::ClipHandle buttonClickAudioClip;
  host::ClipHandle stageStartAudioClip;
  host::ClipHandle fanfaresPopUpAudioClip;
  host::ClipHandle upgradePurchaseAudioClip;
  host::ClipHandle bonusAvailableAudioClip;
  host::ClipHandle bonusSelectionAudioClip;
  host::ClipHandle abilityAvailableAudioClip;
  // Played by WeaponPanelOpen, although its name speaks of a button.
  host::ClipHandle weaponPanelButtonClip;
  host::ClipHandle batteryUseClip;
  host::ClipHandle levelCompleteAudioClip;
  // LevelComplete does not switch to this clip by itself, nor does LevelCompleteBoss fall back to
  // the ordinary one.
  host::ClipHandle levelCompleteBossAudioClip;
  host::ClipHandle levelFailedAudioClip;
  host::ClipHandle deniedActionAudioClip;
  host::ClipHandle resourcePopupAudioClip;
  host::ClipHandle levelBarFillAudioClip;
  host::ClipHandle levelUpAudioClip;
  host::ClipHandle finishScreenCountUpAudioClip;
  host::ClipHandle finishScreenCountBatteryAudioClip;
  host::ClipHandle finishScreenBonusPopupAudioClip;
  host::ClipHandle finishScreenButtonPopupAudioClip;

  // None of these operations is virtual, so a subclass changes a sound through its clip, not by
  // overriding.
  void ButtonClick();
  void StageStartClick();
  void FanfaresPopUp();
  void UpgradePurchase();
  void BonusAvailable();
  void BonusSelection();
  void AbilityAvailable();
  void WeaponPanelOpen();
  void BatteryUse();
  void LevelComplete();
  void LevelCompleteBoss();
  void LevelFailed();
  void DeniedAction();
  void ResourcePopup();
  void LevelBarFill();
  void LevelUp();
  void FinishScreenCountUp();
  void FinishScreenCountBattery();
  void FinishScreenBonusPopup();
  void FinishScreenButtonPopup();
};

}  // namespace vexa
