/*
 * Forwards each interface event to the inherited PlayClip with a single clip and no other
 * argument, so the rest stays at the base's defaults. The methods keep no state between calls, so
 * they can come in any order, and nothing here holds back a repeated request.
 */
#include "audio/menu_sound_controller.h"

namespace vexa {

void MenuSoundController::ButtonClick() { PlayClip(buttonClickAudioClip); }
void MenuSoundController::StageStartClick() { PlayClip(stageStartAudioClip); }
void MenuSoundController::FanfaresPopUp() { PlayClip(fanfaresPopUpAudioClip); }
void MenuSoundController::UpgradePurchase() { PlayClip(upgradePurchaseAudioClip); }
void MenuSoundController::BonusAvailable() { PlayClip(bonusAvailableAudioClip); }
void MenuSoundController::BonusSelection() { PlayClip(bonusSelectionAudioClip); }
void MenuSoundController::AbilityAvailable() { PlayClip(abilityAvailableAudioClip); }
void MenuSoundController::WeaponPanelOpen() { PlayClip(weaponPanelButtonClip); }
void MenuSoundController::BatteryUse() { PlayClip(batteryUseClip); }
// Covers the ordinary finish only; the caller picks between this and LevelCompleteBoss, since
// neither checks for a boss.
void MenuSoundController::LevelComplete() { PlayClip(levelCompleteAudioClip); }
void MenuSoundController::LevelCompleteBoss() { PlayClip(levelCompleteBossAudioClip); }
void MenuSoundController::LevelFailed() { PlayClip(levelFailedAudioClip); }
void MenuSoundController::DeniedAction() { PlayClip(deniedActionAudioClip); }
void MenuSoundController::ResourcePopup() { PlayClip(resourcePopupAudioClip); }
// Nothing here stops the clip when the bar is full, so the two lengths have to be matched
// elsewhere.
void MenuSoundController::LevelBarFill() { PlayClip(levelBarFillAudioClip); }
void MenuSoundController::LevelUp() { PlayClip(levelUpAudioClip); }
void MenuSoundController::FinishScreenCountUp() { PlayClip(finishScreenCountUpAudioClip); }
void MenuSoundController::FinishScreenCountBattery() { PlayClip(finishScreenCountBatteryAudioClip); }
void MenuSoundController::FinishScreenBonusPopup() { PlayClip(finishScreenBonusPopupAudioClip); }
void MenuSoundController::FinishScreenButtonPopup() { PlayClip(finishScreenButtonPopupAudioClip); }

}  // namespace vexa
