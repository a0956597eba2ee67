/*
 * Fills one parameter line from the player's current stage: below the parameter's first stage it
 * shows the lock cover and blanks the ordinary texts, otherwise it hides the cover and writes the
 * icon and texts.
 */
#include "menu/upgrade_text_panel.h"

#include <string>

#include "config/game_data.h"
#include "config/upgrade_parameter_game_data.h"
#include "host/image.h"
#include "host/text.h"
#include "menu/menu_ui.h"

namespace vexa {

void UpgradeTextPanel::InitPanel(const UpgradeParameterGameData& parameter) {
  const int stage = GameData::Instance().profile().PlayerStage();
  // Reaching the requirement is enough: with a requirement of 3, stage 2 is locked and stage 3 is
  // open.
  const bool locked = stage < parameter.BeginStageRequirement();
  menu_ui::Show(lockPanel, locked);
  if (icon) menu_ui::Show(&icon->gameObject(), !locked);
  if (locked) {
    // The line is reused from the tile's last object: nothing of that one may show around the lock.
    for (const auto* text : {&title, &level, &currentValue, &totalDelta}) menu_ui::SetText(*text, "");
    menu_ui::SetText(lockTitleText, "Available from stage " + std::to_string(parameter.BeginStageRequirement()));
    return;
  }
  menu_ui::SetSprite(icon, parameter.iconPath());
  menu_ui::SetText(title, parameter.title);
  menu_ui::SetText(level, "LVL" + std::to_string(parameter.UpgradeLevel()));
  menu_ui::SetText(currentValue, parameter.CurrentValueDisplayString());
  menu_ui::SetText(totalDelta, parameter.DeltaDisplayString());
}

}  // namespace vexa
