/*
 * Fills one price entry from what the caller has already decided: it checks no price itself, and
 * the flag only picks which of two palette colours the amount gets.
 */
#include "menu/upgrade_resource_panel.h"

#include "host/image.h"
#include "host/text.h"
#include "menu/menu_ui.h"
#include "menu/visuals_and_color_manager.h"

namespace vexa {

void UpgradeResourcePanel::InitPanel(const std::string& text, bool isNormalColor, const std::string& sprite) {
  const VisualsAndColorManager& palette = VisualsAndColorManager::Instance();
  menu_ui::SetText(title, text);
  menu_ui::SetColor(title, isNormalColor ? palette.normalColorTextButton : palette.notAvailableTextColor);
  menu_ui::SetSprite(image, sprite);
}

}  // namespace vexa
