// The detail panel of one upgrade object: one tile per upgradable parameter, the descriptions and
// the buy button for the selected parameter's next level. Buying checks the stage, the prices and
// the top of the table, spends through the economy and refreshes every tile, the header and the
// attention markers.
#pragma once

#include <string_view>
#include <vector>

#include "host/behaviour.h"
#include "host/color.h"
#include "host/ref.h"

namespace vexa::host {
class Button;
class GameObject;
class Text;
}  // namespace vexa::host

namespace vexa {

class UpgradeObjectGameData;
class UpgradePanel;
class UpgradeParameterGameData;

class UpgradePanelManager : public host::Behaviour {
 public:
  // Shown under the tiles while no parameter is selected.
  static constexpr std::string_view kPickParameterHint = "Tap a parameter to see its upgrade.";
  host::Ref<host::Text> title;
  host::Ref<host::Text> objectDescription;
  host::Ref<host::Text> paramDescription;
  host::Ref<host::Button> buyButton;
  std::vector<host::Ref<host::GameObject>> placeholderPanels;
  std::vector<host::Ref<UpgradePanel>> panels;
  const UpgradeObjectGameData* upgradeObject = nullptr;
  int currentPanelNumber = 0;

  void Start() override;

  void InitPanel(const UpgradeObjectGameData& upgrade);
  void OpenPanel();
  void SelectPanel(int panelNumber);
  void UpdatePanelContent();
  void BuyUpgrade();
  bool IsAvailableBuy() const;
  host::Color GetTextColorForButton() const;
  void CloseAllPanels();
  void UpdateAttentionStatus();

  // The parameter of the selected tile, or null when none is selected or the index is out of range.
  const UpgradeParameterGameData* SelectedParameter() const;

 private:
  UpgradePanel* PanelAt(int index) const;
  void ReportMissingSlots(std::size_t needed);
  bool faultLogged_ = false;
};

}  // namespace vexa
