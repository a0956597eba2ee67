// Builds the bonus screen (the plate grid and its footer), the bonus confirmation popup with its
// video and social buttons, and the prize popup over the pre-game screen, on the Menu scene's
// 720 x 1280 portrait reference. Every piece starts hidden.
#pragma once

namespace vexa::host {
class RectTransform;
}

namespace vexa {
class BonusConfirmationPopupManager;
class BonusManager;
class PreGameUpdateManager;
class PrizePopupManager;
}  // namespace vexa

namespace vexa::scenes {

// The game's social page, offered once per profile to double a bonus.
inline constexpr const char* kSocialLinkURL = "https://vexa.example/community";
inline constexpr int kBonusPlates = 12;

void BuildBonusScreen(host::RectTransform& canvas, BonusManager& bonus, PreGameUpdateManager& preGame);
void BuildBonusConfirmationPopup(host::RectTransform& canvas, BonusConfirmationPopupManager& popup);
void BuildPrizePopup(host::RectTransform& canvas, PrizePopupManager& prize, PreGameUpdateManager& preGame);

}  // namespace vexa::scenes
