// The tile of one upgradable parameter in an upgrade object's detail panel: level, value, the next
// level's delta and its prices, or a lock cover with the stage it needs. A parameter reached for
// the first time plays its unlock animation once per profile when the detail panel opens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/upgrade_parameter_keys.h"
#include "host/behaviour.h"
#include "host/color.h"
#include "host/ref.h"

namespace vexa::host {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

class UpgradeParameterGameData;
class UpgradeResourcePanel;

class UpgradePanel : public host::Behaviour {
 public:
  using SelectPanel = std::function<void(int panelNumber)>;

  SelectPanel selectPanel;
  int panelNumber = 0;
  host::Ref<host::GameObject> lockPanel;
  host::Ref<host::GameObject> contentPanel;
  host::Ref<host::Text> lockLevel;
  host::Ref<host::Text> titleText;
  host::Ref<host::Text> currentValueText;
  host::Ref<host::Text> deltaValueText;
  host::Ref<host::Text> levelText;
  host::Ref<host::Text> upgradeCostText;
  host::Ref<host::Text> maxedOutText;
  host::Ref<host::Image> icon;
  host::Ref<host::Button> button;
  std::string normalPanel;
  std::string pressedPanel;
  std::string normalMaxedOutPanel;
  std::string pressedMaxedOutPanel;
  std::string lockBgPanel;
  std::string pressedLockBgPanel;
  // The content's tint, unselected and selected: the selected tile must stand out even where the
  // window has no picture for the pressed sprite.
  host::Color normalPanelColor = host::Color::white();
  host::Color pressedPanelColor = host::Color::white();
  std::vector<host::Ref<UpgradeResourcePanel>> resourcePanels;
  std::string tokenSprite;
  std::string expSprite;
  std::string batterySprite;
  UpgradeParameterKeys upgradeKey = UpgradeParameterKeys::GunDamageKey;
  host::Color lockPanelColor = host::Color::white();
  bool isLocked = false;
  bool isSelected = false;

  void Start() override;
  void Update() override;

  void InitPanel(UpgradeParameterKeys key);
  void ReinitPanel();
  void OpenPanel();
  void LightPanel(bool isLight);
  void UpdateAttentionStatus();
  // The parameter this tile shows, or null when the key has none.
  const UpgradeParameterGameData* Parameter() const;

 private:
  void OnClick();
};

}  // namespace vexa
