/*
 * Connects the video button to the rewarded video service and feeds the answer back into the bonus
 * screen. A tap raises the waiting flag and the popup's touch block. The answer lowers the flag
 * and, if the popup is still open, sets the multiplier before closing it, because the close runs
 * the grant that reads the multiplier.
 */
#include "menu/bonus_ads_button.h"

#include "host/button.h"
#include "host/game_object.h"
#include "menu/bonus_confirmation_popup_manager.h"
#include "menu/bonus_manager.h"
#include "menu/menu_ui.h"
#include "menu/popup_panel_manager.h"
#include "services/rewarded_videos.h"

namespace vexa {

void BonusAdsButton::Start() {
  button = gameObject().GetComponent<host::Button>();
  if (button) menu_ui::OnClick(button, [this] { ShowAd(); });
}

void BonusAdsButton::ShowAd() {
  if (waiting_) return;
  RewardedVideos& videos = RewardedVideos::Instance();
  if (!videos.IsReady(placementId)) {
    InfoPopupPanelManager& info = InfoPopupPanelManager::Instance();
    info.Init(kNotAvailableTitle, kNotAvailableText);
    info.ShowPopup();
    return;
  }
  // Raised before Show, because HandleShowResult drops an answer that finds it down, even one
  // given from inside Show.
  waiting_ = true;
  BonusConfirmationPopupManager::Instance().SetBlocked(true);
  host::Ref<BonusAdsButton> self(this);
  videos.Show(placementId, [self](ShowResult result) {
    if (self) self->HandleShowResult(result);
  });
}

void BonusAdsButton::HandleShowResult(ShowResult result) {
  if (!waiting_) return;
  waiting_ = false;
  BonusConfirmationPopupManager& popup = BonusConfirmationPopupManager::Instance();
  // A popup closed some other way meanwhile has granted already: this answer changes nothing.
  if (!popup.IsOpen()) return;
  if (result == ShowResult::Finished) BonusManager::Instance().bonusMultiplier = 2;
  popup.SetBlocked(false);
  popup.ClosePanel();
}

}  // namespace vexa
