/*
 * Fills in the title, message and close callback with InitPopup, which has to run before ShowPopup
 * or the panel appears with its earlier texts.
 */
#include "menu/upgrade_not_possible_popup_manager.h"

#include "host/text.h"

namespace vexa {

void UpgradeNotPossiblePopupManager::InitPopup(const std::string& title, const std::string& message,
                                               PopupDidClose pdc) {
  menu_ui::SetText(titleText, title);
  menu_ui::SetText(contentText, message);
  popupDidClose = std::move(pdc);
}

void UpgradeNotPossiblePopupManager::ShowPopup() { menu_ui::Show(currentPanel, true); }

}  // namespace vexa
