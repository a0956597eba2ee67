/*
 * Lays the upgrade objects of one type out over a fixed set of tiles. Start gives the tiles their
 * tap action, and InitPanel then refills the same tiles whenever a type is shown. A tile and its
 * placeholder share an index, and the tiles keep pointers into the catalogue's list.
 */
#include "menu/upgrade_types_manager.h"

#include <string>

#include "config/game_data.h"
#include "host/game_object.h"
#include "host/log.h"
#include "menu/menu_ui.h"
#include "menu/pre_game_update_manager.h"
#include "menu/upgrade_type_panel.h"

namespace vexa {

void UpgradeTypesManager::Start() {
  for (const auto& tile : typePanels) {
    if (tile) tile->selectPanel = [](const UpgradeObjectGameData& upgrade) { PreGameUpdateManager::Instance().OpenUpgradePanel(upgrade); };
  }
}

void UpgradeTypesManager::CloseAllPanels() {
  for (const auto& slot : placeholderPanels) menu_ui::Show(slot, false);
}

void UpgradeTypesManager::InitPanel(UpgradeTypeKey key) {
  const auto& objects = GameData::Instance().upgrades().GetUpgradeData(key);
  currentKey = key;
  // Clears the previous type first, since the loop only shows slots and never hides the surplus
  // ones.
  CloseAllPanels();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i >= placeholderPanels.size() || i >= typePanels.size() || !typePanels[i]) {
      if (!faultLogged_) {
        host::LogError("Menu scene: the upgrade tab has " + std::to_string(typePanels.size()) + " tiles for " +
                       std::to_string(objects.size()) + " upgrade objects");
        faultLogged_ = true;
      }
      break;
    }
    menu_ui::Show(placeholderPanels[i], true);
    typePanels[i]->InitPanel(objects[i]);
  }
}

void UpgradeTypesManager::UpdateAttentionStatus() {
  for (std::size_t i = 0; i < typePanels.size() && i < placeholderPanels.size(); ++i) {
    // A hidden tile may still point at an object of an earlier type, so only shown slots are
    // refreshed.
    if (typePanels[i] && menu_ui::IsShown(placeholderPanels[i])) typePanels[i]->UpdateAttentionStatus();
  }
}

}  // namespace vexa
