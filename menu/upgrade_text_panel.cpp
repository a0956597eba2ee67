/*
 * Fills one parameter line from the parameter's data and the player's stage, read afresh on each
 * InitPanel call, so a stage change shows only after another call.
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
  // The first stage itself counts as open: with a requirement of 3, stage 2 shows the lock and
  // stage 3 the values.
  if (stage < parameter.BeginStageRequirement()) {
    menu_ui::Show(lockPanel, true);
    menu_ui::SetText(lockTitleText, "Available from stage " + std::to_string(parameter.BeginStageRequirement()));
    return;
  }
  menu_ui::Show(lockPanel, false);
  menu_ui::SetSprite(icon, parameter.iconPath());
  menu_ui::SetText(title, parameter.title);
  menu_ui::SetText(level, "LVL" + std::to_string(parameter.UpgradeLevel()));
  menu_ui::SetText(currentValue, parameter.CurrentValueDisplayString());
  menu_ui::SetText(totalDelta, parameter.DeltaDisplayString());
}

}  // namespace vexa
