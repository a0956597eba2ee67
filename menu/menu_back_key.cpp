/*
 * Reads the back key for a menu screen; a popup or overlay manager that does not exist counts as
 * not shown, so it cannot hold the key back.
 */
#include "menu/menu_back_key.h"

#include "host/engine.h"
#include "menu/activity_panel_manager.h"
#include "menu/menu_ui.h"
#include "menu/popup_panel_manager.h"

namespace vexa {

bool MenuBackKey::Pressed() {
  if (!host::Engine::Current().input().GetBackKeyDown()) return false;
  const auto* info = InfoPopupPanelManager::TryInstance();
  const auto* yesNo = PopupPanelManager::TryInstance();
  const auto* busy = ActivityPanelManager::TryInstance();
  return !(info && info->IsShown()) && !(yesNo && menu_ui::IsShown(yesNo->currentPanel)) && !(busy && busy->IsShown());
}

}  // namespace vexa
