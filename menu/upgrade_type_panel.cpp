/*
 * Ties one tile to an upgrade object. InitPanel stores the object's address, chooses between lock
 * cover and content, and fills the parameter lines; the tap handler and the attention marker later
 * work from that pointer, and Update from the lock flag. The object must therefore stay alive and
 * in place while the tile refers to it.
 */
#include "menu/upgrade_type_panel.h"

#include <string>

#include "config/game_data.h"
#include "config/upgrade_object_game_data.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/log.h"
#include "host/text.h"
#include "menu/attention_controller.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "menu/upgrade_text_panel.h"
#include "menu/visuals_and_color_manager.h"

namespace vexa {

void UpgradeTypePanel::Start() {
  if (lockPanel) {
    // Keeps the cover's own colour so that Update can replace the alpha alone.
    if (auto* image = lockPanel->GetComponent<host::Image>()) lockColor = image->color();
  }
  menu_ui::OnClick(button, [this] {
    MenuSounds::Play(MenuSound::ButtonClick);
    // Both are read at tap time, so they may be set after Start.
    if (selectPanel && upgradeObject) selectPanel(*upgradeObject);
  });
}

void UpgradeTypePanel::Update() {
  if (!isLocked || !lockPanel) return;
  auto* image = lockPanel->GetComponent<host::Image>();
  if (!image) return;
  host::Color c = lockColor;
  c.a = VisualsAndColorManager::Instance().lockPanelAlphaCurve.Evaluate(host::Engine::Current().time().time());
  image->SetColor(c);
}

void UpgradeTypePanel::InitPanel(const UpgradeObjectGameData& object) {
  upgradeObject = &object;
  menu_ui::SetText(title, object.title);
  menu_ui::SetText(lockTitle, object.title);
  const bool unlocked = GameData::Instance().profile().PlayerStage() >= object.AvailableFromStage();
  menu_ui::Show(contentPanel, unlocked);
  menu_ui::Show(lockPanel, !unlocked);
  isLocked = !unlocked;
  menu_ui::SetText(lockLevel, "STAGE " + std::to_string(object.AvailableFromStage()));

  // Hides the lines first, or a tile refilled with a shorter object would keep lines of the
  // previous one.
  for (const auto& line : upgradeTextPanels) {
    if (line) menu_ui::Show(&line->gameObject(), false);
  }
  const auto& parameters = object.upgradeParams();
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (!parameters[i].IsValuesExists()) continue;
    if (i >= upgradeTextPanels.size() || !upgradeTextPanels[i]) {
      if (!faultLogged_) host::LogError("Menu scene: the tile of \"" + object.title + "\" has " + std::to_string(upgradeTextPanels.size()) +
                     " parameter lines for " + std::to_string(parameters.size()) + " parameters");
      faultLogged_ = true;
      break;
    }
    menu_ui::Show(&upgradeTextPanels[i]->gameObject(), true);
    upgradeTextPanels[i]->InitPanel(parameters[i]);
  }
}

void UpgradeTypePanel::UpdateAttentionStatus() {
  if (upgradeObject) ControlAttentionExtension::SetAttentionStatus(contentPanel.get(), upgradeObject->NeedDrawAttention());
}

}  // namespace vexa
