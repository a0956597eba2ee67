/*
 * Runs the gear screen's tiles as a group: it gives each its kind of gear and its callbacks, keeps
 * the selection to one kind and shows the description and a timed subtitle. Taps arrive from the
 * tiles through `select`, `equip` and `refilled`, and the answers go back as SelectPanel or Reinit
 * calls. Init must come before OpenPanel, which unlocks tiles by the gear Init gave them.
 */
#include "menu/battle_gear_panel_manager.h"

#include <string>

#include "config/battle_gear_game_data.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/text.h"
#include "menu/battle_gear_panel.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"

namespace vexa {

void BattleGearPanelManager::Init() {
  if (!IsBuilt()) {
    host::LogError("Menu scene: the battle gear screen has " + std::to_string(battleGearPanels.size()) + " tiles for " +
                   std::to_string(kTileCount) + " kinds of gear");
  }
  // A tile's position decides its gear, so the list must follow the order of BattleGearType. An
  // empty slot is skipped but still uses up its number.
  for (std::size_t i = 0; i < battleGearPanels.size() && i < static_cast<std::size_t>(kTileCount); ++i) {
    BattleGearPanel* tile = battleGearPanels[i].get();
    if (!tile) continue;
    // The callbacks hold `this`, so the manager must outlive any use of them.
    tile->equip = [this] { Equip(); };
    tile->select = [this](const BattleGearGameData& gear) { Select(gear); };
    tile->refilled = [this](BattleGearType type) {
      if (type == BattleGearType::ExplosionGrenade) ShowSubtitle(MenuSounds::Subtitle(MenuSpeech::ExplosiveGrenadesRefill));
      if (type == BattleGearType::EMPGrenade) ShowSubtitle(MenuSounds::Subtitle(MenuSpeech::EMPGrenadesRefill));
    };
    tile->Init(static_cast<BattleGearType>(i));
  }
  // The count value stands for no selection.
  selectedPanelType = BattleGearType::BattleGearTypeCount;
  menu_ui::SetText(descriptionText, std::string(kPickTileHint));
  ShowSubtitle({});
}

void BattleGearPanelManager::OpenPanel() {
  for (const auto& tile : battleGearPanels) {
    if (tile) tile->OpenPanel();
  }
}

void BattleGearPanelManager::Select(const BattleGearGameData& gear) {
  for (const auto& tile : battleGearPanels) {
    if (!tile) continue;
    // Every tile is updated, not just the tapped one, so the earlier highlight goes out.
    tile->isSelected = tile->Type() == gear.type;
    tile->SelectPanel(tile->isSelected);
  }
  selectedPanelType = gear.type;
  menu_ui::SetText(descriptionText, gear.IsAvailable() ? gear.description
                                                       : "Complete Stage " + std::to_string(gear.AvailableFromStage()) +
                                                             " to unlock");
}

void BattleGearPanelManager::Equip() {
  // The equipped grenade's tile comes back selected, the other one says "Equip" again.
  for (const auto& tile : battleGearPanels) {
    if (tile) tile->Reinit();
  }
}

// Null when no tile has the type.
BattleGearPanel* BattleGearPanelManager::PanelOf(BattleGearType type) const {
  for (const auto& tile : battleGearPanels) {
    if (tile && tile->Type() == type) return tile.get();
  }
  return nullptr;
}

// Empty words hide the line and stop its timer; new words replace the old ones and restart the
// full time.
void BattleGearPanelManager::ShowSubtitle(std::string_view words) {
  menu_ui::SetText(subtitleText, std::string(words));
  if (subtitleText) menu_ui::Show(&subtitleText->gameObject(), !words.empty());
  subtitleLeft_ = words.empty() ? 0.0f : kSubtitleSeconds;
}

void BattleGearPanelManager::Update() {
  if (subtitleLeft_ <= 0.0f) return;
  subtitleLeft_ -= host::Engine::Current().time().unscaledDeltaTime();
  // Hiding sets the remaining time to 0, so the following frames return early.
  if (subtitleLeft_ <= 0.0f) ShowSubtitle({});
}

}  // namespace vexa
