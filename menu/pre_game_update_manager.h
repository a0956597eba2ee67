// The pre-game screen between two stages: the stage number, the Play button, the daily and hourly
// bonus buttons with their countdowns, and the work area with the Upgrade tab (one sub-tab per
// upgrade type, the tiles and the detail panel) and the Equipment tab. Every opening resets the
// work area to the weapons type; after a stage the Menu scene opens straight on this screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/upgrade_type_key.h"
#include "menu/base_menu_manager.h"
#include "menu/prize_info_dto.h"

namespace vexa::host {
class Button;
class Text;
}  // namespace vexa::host

namespace vexa {

class BattleGearPanelManager;
class PerksPanelManager;
class ToggleButtonGroup;
class UpgradeObjectGameData;
class UpgradePanelManager;
class UpgradeTypesManager;

class PreGameUpdateManager : public BaseMenuManager<PreGameUpdateManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.PreGameUpdateManager";
  static constexpr std::string_view kOpenFlag = "open";

  host::Ref<host::Button> dayBonusButton;
  host::Ref<host::Button> hourBonusButton;
  host::Ref<host::Text> dayTimerText;
  host::Ref<host::Text> hourTimerText;
  host::Ref<host::Button> playButton;
  host::Ref<host::Text> playerStageText;
  host::Ref<host::Text> panelTitle;
  host::Ref<host::GameObject> upgradeTogglesPanel;
  host::Ref<host::GameObject> eqTogglesPanel;
  host::Ref<host::GameObject> upgradeTypesPanel;
  host::Ref<host::GameObject> upgradePanel;
  host::Ref<host::GameObject> battleGearPanel;
  host::Ref<host::GameObject> perksPanel;
  host::Ref<host::Button> upgradeToggleButton;
  host::Ref<host::Button> eqToggleButton;
  std::vector<host::Ref<host::Button>> upgradeToggleButtons;
  host::Ref<host::Button> battleGearToggleButton;
  host::Ref<host::Button> perksToggleButton;
  bool isFirstUpdate = true;
  bool isFirstUpdateCounter = true;
  bool needUpdateHeaderPanel = true;
  std::string claimString = "Claim!";
  float dt = 1.0f;
  bool playHourlyFx = false;
  bool playDailyFx = false;

  ToggleButtonGroup* TgButtonGroup() const;
  ToggleButtonGroup* UpgradesTBGroup() const;
  ToggleButtonGroup* EqTBGroup() const;

  void Init() override;
  void Reinit() override;
  void Deinit() override;
  // Back from an upgrade object's detail panel returns to the tiles of its type; from the tiles
  // (or the equipment tabs) Back leaves for the main menu.
  bool StepBackInside() override;
  void Update() override;
  // Whether a popup is open over this screen (then the back key is the popup's, not ours).
  bool IsCoveredByPopup() const;

  void OpenPanel(host::GameObject* panel, UpgradeTypeKey key);
  void OpenPanel(host::GameObject* panel);
  void CloseAllPanels();
  void OpenUpgradePanel(const UpgradeObjectGameData& upgrade);
  void OpenPerksPanel(bool isOn);
  void OpenBattleGearPanel(bool isOn);
  void UpdateAttentionStatus();
  void UpdateStage();
  void InitHeaderPanel();
  void InitTogglesPanels();
  void ShowBonusPopup(const PrizeInfoDTO& prize);

  // The way back from a finished stage: marks the run as played and loads the Menu scene, which
  // then opens on this screen. The finish screen's continue button calls it.
  static void ReturnFromStage();

  UpgradeTypesManager* TypesManager() const;
  UpgradePanelManager* DetailManager() const;
  PerksPanelManager* PerksManager() const;
  BattleGearPanelManager* GearManager() const;

 private:
  void OnPlay();
  void RefreshBonuses();
  void SetOpenFlag(bool open);
};

}  // namespace vexa
