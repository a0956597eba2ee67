/*
 * Gives each interface sound an empty body, so a call returns at once, changes nothing in the
 * controller and does not reach the inherited PlayClip. The bodies sit apart from the class
 * declaration, so one can be filled in without touching the header or the callers that include it.
 */
#include "audio/menu_sound_controller.h"

namespace vexa {

// Silent until the clips are wired.
void MenuSoundController::ButtonClick() {}
void MenuSoundController::StageStartClick() {}
void MenuSoundController::FanfaresPopUp() {}
void MenuSoundController::UpgradePurchase() {}
void MenuSoundController::BonusAvailable() {}
void MenuSoundController::BonusSelection() {}
void MenuSoundController::AbilityAvailable() {}
void MenuSoundController::WeaponPanelOpen() {}
void MenuSoundController::BatteryUse() {}
void MenuSoundController::LevelComplete() {}
void MenuSoundController::LevelCompleteBoss() {}
void MenuSoundController::LevelFailed() {}
void MenuSoundController::DeniedAction() {}
void MenuSoundController::ResourcePopup() {}
void MenuSoundController::LevelBarFill() {}
void MenuSoundController::LevelUp() {}
void MenuSoundController::FinishScreenCountUp() {}
void MenuSoundController::FinishScreenCountBattery() {}
void MenuSoundController::FinishScreenBonusPopup() {}
void MenuSoundController::FinishScreenButtonPopup() {}

}  // namespace vexa
