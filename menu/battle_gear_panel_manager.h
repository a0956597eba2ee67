// The Battle Gear sub-tab of the pre-game screen: four tiles in gear order (explosion grenades, EMP
// grenades, the courage box, the ion battery) on which the player chooses the grenade kind carried
// into the next stage, refills the grenade stocks and courage for tokens, uses a stored courage box
// and buys ion batteries. Under the tiles: the selected gear's description, and the hero's words
// while he speaks a refill line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/battle_gear_type.h"
#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class Text;
}  // namespace vexa::host

namespace vexa {

class BattleGearGameData;
class BattleGearPanel;

class BattleGearPanelManager : public host::Behaviour {
 public:
  static constexpr int kTileCount = static_cast<int>(BattleGearType::BattleGearTypeCount);
  // Shown under the tiles while no tile is selected.
  static constexpr std::string_view kPickTileHint = "Tap an item to see what it does.";
  // How long a spoken line's words stay on screen (real seconds).
  static constexpr float kSubtitleSeconds = 3.0f;

  host::Ref<host::Text> descriptionText;
  host::Ref<host::Text> subtitleText;
  std::vector<host::Ref<BattleGearPanel>> battleGearPanels;
  BattleGearType selectedPanelType = BattleGearType::BattleGearTypeCount;

  bool IsBuilt() const { return static_cast<int>(battleGearPanels.size()) == kTileCount; }

  void Update() override;

  void Init();
  void OpenPanel();
  void Select(const BattleGearGameData& gear);
  void Equip();
  // Shows the words of a spoken line for a few seconds.
  void ShowSubtitle(std::string_view words);
  BattleGearPanel* PanelOf(BattleGearType type) const;

 private:
  float subtitleLeft_ = 0.0f;
};

}  // namespace vexa
