/*
 * Makes the play button run the refill, if one is set, and then go back.
 */
#include "menu/refill_usage_popup_manager.h"

#include "host/button.h"

namespace vexa {

void RefillUsagePopupManager::Init() {
  BasePopupManager::Init();
  menu_ui::OnClick(playButton, [this] {
    if (refillCourage) {
      // The copy keeps the running function alive even if it replaces refillCourage.
      RefillCourage call = refillCourage;
      call();
    }
    BackButtonClick();
  });
}

}  // namespace vexa
