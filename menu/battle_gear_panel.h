// One tile of the battle gear screen: a grenade kind, the courage box or the ion battery, with its
// stock, level, the price of a refill (or of one battery) and its buttons. A tile's buttons answer
// only once the tile is selected; a tap elsewhere on it selects it. A gear reached for the first
// time plays its unlock animation once per profile.
#pragma once

#include <functional>
#include <string>

#include "config/battle_gear_type.h"
#include "host/behaviour.h"
#include "host/color.h"
#include "host/ref.h"

namespace vexa::host {
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace vexa::host

namespace vexa {

class BattleGearGameData;

class BattleGearPanel : public host::Behaviour {
 public:
  using Select = std::function<void(const BattleGearGameData&)>;
  using Equip = std::function<void()>;
  // Shown when a refill has been bought (the stock or the courage is full again).
  using Refilled = std::function<void(BattleGearType)>;

  Select select;
  Equip equip;
  Refilled refilled;
  host::Ref<host::GameObject> lockPanel;
  host::Ref<host::GameObject> contentPanel;
  host::Ref<host::Text> lockLevel;
  host::Ref<host::Text> lockTitleText;  // the gear's title on the lock cover, so a locked tile says what it opens
  host::Ref<host::Text> priceText;
  host::Ref<host::Text> courageBoxCountText;
  host::Ref<host::Text> titleText;
  host::Ref<host::Text> quantityText;
  host::Ref<host::Text> levelText;
  host::Ref<host::Text> levelTitleText;
  host::Ref<host::GameObject> equipToggle;
  host::Ref<host::GameObject> equipBG;
  host::Ref<host::GameObject> equipCM;
  host::Ref<host::GameObject> refillButton;
  host::Ref<host::GameObject> courageButton;
  host::Ref<host::Button> panelButton;
  host::Ref<host::GameObject> maxedOutButton;
  host::Ref<host::Image> iconImage;
  host::Color greenTextColor = host::Color::green();
  std::string normalPanel;
  std::string selectedPanel;
  std::string lockBgPanel;
  std::string pressedLockBgPanel;
  // The content's tint, unselected and selected: the selected tile must stand out where the window
  // has no picture for the selected sprite.
  host::Color normalPanelColor = host::Color::white();
  host::Color selectedPanelColor = host::Color::white();
  float dt = 1.0f;
  bool isSelected = false;
  bool isEquipped = false;
  const BattleGearGameData* battleGearGameData = nullptr;
  host::Color lockPanelColor = host::Color::white();
  bool isLocked = false;
  int price = 0;

  void Start() override;
  void Update() override;

  void Init(BattleGearType type);
  void Reinit();
  void ReinitUI();
  void OpenPanel();
  void SelectPanel(bool selected);
  std::string GetLevelText() const;
  host::Color GetLevelColor() const;
  std::string GetQuantityText() const;
  host::Color GetQuantityColor() const;
  bool CheckMaxedOut() const;
  std::string LockLevelText() const;
  std::string GetNotEnoughMessage() const;
  bool TryRefill();
  void SetButtons();

  BattleGearType Type() const { return type_; }
  bool IsGearAvailable() const;
  // The price of this tile's action now: a grenade refill costs the unit price for every grenade
  // missing (never below 0, whatever the stock reads), the others their unit price.
  int CurrentPrice() const;

 private:
  host::Toggle* EquipSwitch() const;
  void OnRefillClick();
  void OnCourageClick();
  void OnPanelClick();
  void OnEquipChanged(bool isOn);
  void RefreshHeader() const;

  BattleGearType type_ = BattleGearType::ExplosionGrenade;
};

}  // namespace vexa
