// Builds the Equipment tab's two screens of the pre-game screen (the perks grid with its pick
// slots, the battle gear tiles) in its work area, and the courage popups over the pre-game screen,
// on the Menu scene's 720 x 1280 portrait reference.
#pragma once

namespace vexa::host {
class RectTransform;
}

namespace vexa {
class NoCouragePopUpManager;
class PreGameUpdateManager;
class RefillUsagePopupManager;
}

namespace vexa::scenes {

// The perks screen in the pre-game screen's work area; sets `perksPanel`.
void BuildPerksScreen(host::RectTransform& workArea, PreGameUpdateManager& preGame);

// The battle gear screen in the pre-game screen's work area; sets `battleGearPanel`.
void BuildBattleGearScreen(host::RectTransform& workArea, PreGameUpdateManager& preGame);

// The two courage popups over the pre-game screen (whose root panel must exist), hidden.
void BuildCouragePopups(host::RectTransform& canvas, PreGameUpdateManager& preGame, NoCouragePopUpManager& noCourage,
                        RefillUsagePopupManager& refillUsage);

}  // namespace vexa::scenes
