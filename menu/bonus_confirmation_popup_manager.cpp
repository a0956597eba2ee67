/*
 * Runs the confirmation popup from opening to handing on the prize. OpenPanelWithBonus keeps a
 * copy of the prize and fills the view; the thanks button, the social link and the video button
 * all end in ClosePanel, which passes that copy on. A doubling must be written to BonusManager
 * before ClosePanel, since the grant reads it during that call.
 */
#include "menu/bonus_confirmation_popup_manager.h"

#include "host/application.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/log.h"
#include "host/text.h"
#include "menu/bonus_manager.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"
#include "services/analytics.h"

namespace vexa {

void BonusConfirmationPopupManager::Start() {
  menu_ui::Show(currentPanel, false);
  menu_ui::OnClick(thanksButton, [this] { ClosePanel(); });
  menu_ui::OnClick(twitterButton, [this] { TwitterButtonTapped(); });
}

bool BonusConfirmationPopupManager::IsSafeSocialLink(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
  // No spaces or control characters: the address goes to the desktop's opener as it stands.
  for (char c : url) {
    // Without the cast, bytes above 0x7f would be negative where char is signed and would be
    // refused as control characters.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  }
  return true;
}

std::string BonusConfirmationPopupManager::ValueText(BonusInfoDTO& prize) {
  if (prize.type == BonusType::FullCourage) return "+ " + prize.title;
  return "+" + std::to_string(prize.Value()) + " " + prize.title;
}

void BonusConfirmationPopupManager::OpenPanelWithBonus(const BonusInfoDTO& prize) {
  menu_ui::Show(currentPanel, true);
  bonusInfoDTO = prize;
  const bool offered = !ProfileManager::Instance().Profile().twitterLinkWasClick && IsSafeSocialLink(socialLinkURL);
  if (twitterButton) menu_ui::Show(&twitterButton->gameObject(), offered);
  InitPanel();
}

void BonusConfirmationPopupManager::InitPanel() {
  if (!bonusInfoDTO.sprite.empty()) menu_ui::SetSprite(bonusImage, bonusInfoDTO.sprite);
  menu_ui::SetText(bonusValueText, ValueText(bonusInfoDTO));
  SetBlocked(false);
}

void BonusConfirmationPopupManager::SetBlocked(bool blocked) {
  if (!raycastImage) return;
  raycastImage->SetRaycastTarget(blocked);
  menu_ui::Show(&raycastImage->gameObject(), blocked);
}

bool BonusConfirmationPopupManager::IsOpen() const { return menu_ui::IsShown(currentPanel); }

void BonusConfirmationPopupManager::TwitterButtonTapped() {
  if (!IsOpen()) return;
  Profile& p = ProfileManager::Instance().Profile();
  if (p.twitterLinkWasClick || !IsSafeSocialLink(socialLinkURL)) return;
  Analytics::Send("twitter_open", {});
  host::Engine::Current().application().OpenURL(socialLinkURL);
  // Saved before the close, so the profile already records the used link when the doubled prize is
  // granted.
  p.twitterLinkWasClick = true;
  ProfileManager::Instance().SaveProfile();
  BonusManager::Instance().bonusMultiplier = 2;
  ClosePanel();
}

void BonusConfirmationPopupManager::ClosePanel() {
  if (!IsOpen()) return;
  SetBlocked(false);
  // Hidden before the callback runs, so a nested ClosePanel returns at the IsOpen test.
  menu_ui::Show(currentPanel, false);
  if (popupDidClose) {
    // Calling a copy keeps the running function alive even if the callback replaces popupDidClose.
    PopupDidClose call = popupDidClose;
    call(bonusInfoDTO);
  }
}

}  // namespace vexa
