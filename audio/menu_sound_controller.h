// The interface's one-clip sounds: buttons, purchases, bonuses and the finish screen.
// Silent until its clips are wired: the operations' bodies are in menu_sound_controller.cpp.
#pragma once

#include "audio/sound_controller_base.h"

namespace vexa {

class MenuSoundController : public SoundControllerBase {
 public:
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
