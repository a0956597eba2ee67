// The popup that tells the player an upgrade needs more resources: a title and a message over the
// pre-game screen, closed with its Back button.
#pragma once

#include <string>
#include <string_view>

#include "menu/base_popup_manager.h"

namespace vexa {

class UpgradeNotPossiblePopupManager : public BasePopupManager<UpgradeNotPossiblePopupManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.UpgradeNotPossiblePopupManager";

  void InitPopup(const std::string& title, const std::string& message, PopupDidClose pdc);
  // Shows the popup panel only; the screen underneath stays as it is.
  void ShowPopup();
};

}  // namespace vexa
