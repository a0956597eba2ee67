/*
 * Draws one gear tile from the profile and carries out its refills, purchases and equipping. Init
 * binds the tile to a gear and calls Reinit, which settles lock, equip and selection state and,
 * for available gear, goes on to ReinitUI for price, texts and buttons. OpenPanel comes after that
 * and lifts a lock that Reinit left on for the unlock animation. A click changes the profile
 * first, saves, and then redraws, so the drawing code reads the new values. Selecting is left to
 * the owner through `select`, because the other tiles must be deselected too.
 */
#include "menu/battle_gear_panel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "config/game_data.h"
#include "config/string_extension.h"
#include "host/animator.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "host/toggle.h"
#include "menu/header_panel_manager.h"
#include "menu/idle_state_machine.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "menu/upgrade_not_possible_popup_manager.h"
#include "menu/visuals_and_color_manager.h"
#include "profile/grenade_type.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"
#include "services/analytics.h"

namespace vexa {
namespace {

Profile& CurrentProfile() { return ProfileManager::Instance().Profile(); }

const VisualsAndColorManager& Palette() { return VisualsAndColorManager::Instance(); }

// Grenades are the kinds that can be equipped and whose price depends on how many are missing.
bool IsGrenade(BattleGearType type) {
  return type == BattleGearType::ExplosionGrenade || type == BattleGearType::EMPGrenade;
}

int MaxCourage() { return GameData::Instance().gameObjects().Player().MaxCourage(); }

// The picture of a button takes touches only on a selected tile; otherwise the tap falls through
// to the tile and selects it.
void TakeTouches(const host::Ref<host::GameObject>& object, bool take) {
  if (!object) return;
  if (auto* image = object->GetComponent<host::Image>()) image->SetRaycastTarget(take);
}

// Equip, refill and purchases are kept at once: a crash right after must not lose them.
void SaveNow() { ProfileManager::Instance().SaveProfile(); }

}  // namespace

// Null when the switch object is absent or carries no Toggle, so callers test the result.
host::Toggle* BattleGearPanel::EquipSwitch() const {
  return equipToggle ? equipToggle->GetComponent<host::Toggle>() : nullptr;
}

void BattleGearPanel::Start() {
  if (lockPanel) {
    // Update needs the colour the scene gave the cover, so it is read here before the first pulse
    // changes it.
    if (auto* image = lockPanel->GetComponent<host::Image>()) lockPanelColor = image->color();
  }
  if (host::Toggle* toggle = EquipSwitch()) {
    // Cleared first so that one flip of the switch reaches OnEquipChanged once.
    toggle->onValueChanged.RemoveAllListeners();
    toggle->onValueChanged.AddListener([this](bool isOn) { OnEquipChanged(isOn); });
  }
  menu_ui::OnClick(menu_ui::ButtonOf(refillButton.get()), [this] { OnRefillClick(); });
  if (courageButton) menu_ui::OnClick(menu_ui::ButtonOf(courageButton.get()), [this] { OnCourageClick(); });
  menu_ui::OnClick(panelButton, [this] { OnPanelClick(); });
}

void BattleGearPanel::Update() {
  if (isLocked && lockPanel) {
    if (auto* image = lockPanel->GetComponent<host::Image>()) {
      // Starts from the captured colour rather than the image's current one, so only the opacity
      // moves along the curve.
      host::Color c = lockPanelColor;
      c.a = Palette().internalLockPanelAlphaCurve.Evaluate(host::Engine::Current().time().time());
      image->SetColor(c);
    }
  }
  // Courage comes back over time while the screen is open.
  if (type_ != BattleGearType::CourageBox || !battleGearGameData || !IsGearAvailable()) return;
  // `dt` starts at 1, so the first eligible frame redraws at once and later redraws come about
  // once a second. Unscaled time keeps this going when the game's time scale is 0.
  dt += host::Engine::Current().time().unscaledDeltaTime();
  if (dt < 1.0f) return;
  dt = 0.0f;
  ReinitUI();
}

// Must run before the tile is used, since the other methods work from the type and data set here.
// Without data for the type the titles are blank and Reinit stops before the lock and equip state.
void BattleGearPanel::Init(BattleGearType type) {
  type_ = type;
  battleGearGameData = GameData::Instance().battleGear().GetBattleGearGameDataByType(type);
  const std::string title = battleGearGameData ? battleGearGameData->title : std::string();
  menu_ui::SetText(titleText, title);
  menu_ui::SetText(lockTitleText, title);
  Reinit();
}

bool BattleGearPanel::IsGearAvailable() const { return battleGearGameData && battleGearGameData->IsAvailable(); }

int BattleGearPanel::CurrentPrice() const {
  if (!battleGearGameData) return 0;
  // With a unit price of 50 and a stock of 3 out of 5, two grenades are missing and the refill
  // costs 100; with 7 out of 5 it costs 0. Gear other than grenades ignores the stock and costs
  // one unit.
  const int64_t unit = battleGearGameData->Price();
  if (!IsGrenade(type_)) return static_cast<int>(std::max<int64_t>(0, unit));
  // A stock above its maximum (the maximum went down) needs nothing: the price is 0, not a
  // wrapped number.
  const int64_t missing = std::max<int64_t>(
      0, int64_t{battleGearGameData->GetMaxQuantity()} - int64_t{battleGearGameData->GetQuantity()});
  // Multiplied in 64 bits and capped before narrowing: 2,000,000,000 times 2 gives 2,147,483,647
  // instead of a negative price.
  return static_cast<int>(std::clamp<int64_t>(unit * missing, 0, std::numeric_limits<int32_t>::max()));
}

// Rebuilds the whole tile from the profile, starting unselected. Gear that isn't available stops
// after the lock state, so its price and buttons aren't refreshed.
void BattleGearPanel::Reinit() {
  SelectPanel(false);
  menu_ui::SetText(lockLevel, LockLevelText());
  if (!battleGearGameData) return;
  Profile& profile = CurrentProfile();
  const int32_t key = static_cast<int32_t>(type_);
  // Gear open from the first stages never shows an unlock animation.
  if (battleGearGameData->AvailableFromStage() < 2) profile.battleGearLockAnimation[key] = true;
  const bool available = IsGearAvailable();
  // OpenPanel makes the cover ignore taps while it fades; a rebuilt tile needs them caught again.
  if (lockPanel) {
    if (auto* image = lockPanel->GetComponent<host::Image>()) image->SetRaycastTarget(true);
  }
  // The flag means the unlock animation has been played or isn't needed. With it set, exactly one
  // of content and cover shows. With it unset the cover shows either way, and available gear
  // already has its content underneath, ready for OpenPanel to reveal.
  if (profile.battleGearLockAnimation[key]) {
    menu_ui::Show(contentPanel, available);
    menu_ui::Show(lockPanel, !available);
    isLocked = !available;
  } else {
    // The lock stays on top until the unlock animation has run.
    menu_ui::Show(contentPanel, available);
    menu_ui::Show(lockPanel, true);
    isLocked = true;
  }
  // Turned off directly because SelectPanel leaves these buttons alone while the tile is locked.
  // For an unlocked, equipped grenade the SelectPanel call below turns them on again.
  TakeTouches(refillButton, false);
  TakeTouches(courageButton, false);
  TakeTouches(maxedOutButton, false);
  TakeTouches(equipBG, false);
  TakeTouches(equipCM, false);
  if (!available) return;

  // The two enums are compared by number, so a grenade kind must have the same value in both;
  // OnEquipChanged relies on this in the other direction.
  isEquipped = IsGrenade(type_) && static_cast<int>(profile.equippedGrenadeType) == static_cast<int>(type_);
  if (host::Toggle* toggle = EquipSwitch()) {
    // The equipped grenade's switch can't be turned off by hand; it is released by equipping the
    // other grenade.
    toggle->SetInteractable(!isEquipped);
    // Set silently: a notification would enter OnEquipChanged, which saves and calls `equip`, and
    // the owner answers that by calling Reinit on its tiles again.
    toggle->SetIsOnWithoutNotify(isEquipped);
  }
  if (equipToggle) {
    if (host::Text* caption = menu_ui::FirstText(equipToggle.get())) {
      caption->SetText(isEquipped ? "Equipped" : "Equip");
      caption->SetColor(isEquipped ? greenTextColor : host::Color::white());
    }
  }
  // A tile still waiting for its unlock gets its highlight in OpenPanel, since SelectPanel would
  // now change just the cover's picture.
  if (!isLocked) {
    isSelected = isEquipped;
    SelectPanel(isEquipped);
  }
  menu_ui::SetText(levelTitleText, type_ == BattleGearType::CourageBox ? "SIZE" : "LEVEL");
  ReinitUI();
}

// The light redraw: it refreshes numbers and buttons but leaves lock, equip and selection as they
// are, so it can run every second under the player's finger. The price stored here is the one
// OnCourageClick passes on.
void BattleGearPanel::ReinitUI() {
  if (!battleGearGameData) return;
  price = CurrentPrice();
  menu_ui::SetText(priceText, std::to_string(price));
  if (courageBoxCountText) {
    menu_ui::SetText(courageBoxCountText,
                     "Refill with Courage Box " +
                         StringExtension::HtmlForColor("(" + std::to_string(CurrentProfile().courageBoxCount) + ")",
                                                       Palette().lightAquamarineColor));
  }
  menu_ui::SetText(levelText, GetLevelText());
  menu_ui::SetColor(levelText, GetLevelColor());
  menu_ui::SetText(quantityText, GetQuantityText());
  menu_ui::SetColor(quantityText, GetQuantityColor());
  SetButtons();
}

std::string BattleGearPanel::GetLevelText() const {
  if (type_ == BattleGearType::CourageBox) return "XL";
  return battleGearGameData ? std::to_string(battleGearGameData->GetLevel()) : std::string();
}

host::Color BattleGearPanel::GetLevelColor() const {
  return type_ == BattleGearType::CourageBox ? greenTextColor : host::Color::white();
}

// A grenade reads "3/5", stock over maximum; the other kinds show the bare count.
std::string BattleGearPanel::GetQuantityText() const {
  if (!battleGearGameData) return {};
  const std::string quantity = std::to_string(battleGearGameData->GetQuantity());
  return IsGrenade(type_) ? quantity + "/" + std::to_string(battleGearGameData->GetMaxQuantity()) : quantity;
}

host::Color BattleGearPanel::GetQuantityColor() const {
  const int quantity = battleGearGameData ? battleGearGameData->GetQuantity() : 0;
  return quantity != 0 ? Palette().lightAquamarineColor : Palette().notAvailableTextColor;
}

// Grenades compare with "at least", so a stock of 7 out of 5 also counts as full. The courage box
// goes by the player's courage, not by the number of stored boxes, and a battery has no upper
// limit here.
bool BattleGearPanel::CheckMaxedOut() const {
  if (!battleGearGameData) return false;
  if (IsGrenade(type_)) return battleGearGameData->GetQuantity() >= battleGearGameData->GetMaxQuantity();
  if (type_ == BattleGearType::CourageBox) return CurrentProfile().playerCourage >= MaxCourage();
  return false;
}

std::string BattleGearPanel::LockLevelText() const {
  if (!battleGearGameData || type_ == BattleGearType::CourageBox) return {};
  return "STAGE " + std::to_string(battleGearGameData->AvailableFromStage());
}

std::string BattleGearPanel::GetNotEnoughMessage() const {
  const uint64_t tokens = CurrentProfile().playerTokens;
  const uint64_t cost = static_cast<uint64_t>(std::max(price, 0));
  // Compared before subtracting because both are unsigned: 30 tokens against a cost of 100 gives
  // 70, while 100 against 30 would wrap to a huge number without the test.
  const uint64_t missing = cost > tokens ? cost - tokens : 0;
  const char* suffix = "";
  switch (type_) {
    case BattleGearType::ExplosionGrenade: suffix = " to refill Explosion Grenade"; break;
    case BattleGearType::EMPGrenade: suffix = " to refill EMP Grenade"; break;
    case BattleGearType::CourageBox: suffix = " to refill Courage"; break;
    case BattleGearType::Battery: suffix = " to buy Ion Battery"; break;
    default: break;
  }
  return "You need " + StringExtension::HtmlForColor(std::to_string(missing) + " more Tokens", Palette().tokensTextColor) +
         suffix;
}

// Answers false before anything is bought or saved when there is no data, too few tokens or no
// purchase for the type. OnRefillClick turns that answer into the popup.
bool BattleGearPanel::TryRefill() {
  if (!battleGearGameData) return false;
  // Worked out afresh, since stock may have changed since the last redraw; GetNotEnoughMessage
  // then reads the same value.
  price = CurrentPrice();
  const uint64_t cost = static_cast<uint64_t>(price);
  // Having exactly the price is enough: 100 tokens buy a refill costing 100.
  if (CurrentProfile().playerTokens < cost) return false;
  PlayerManager& player = PlayerManager::Instance();
  const std::string typeName(EnumName(type_));
  switch (type_) {
    case BattleGearType::ExplosionGrenade:
      MenuSounds::Speak(MenuSpeech::ExplosiveGrenadesRefill);
      player.BuyFullExplosionGrenadeQuantity(cost);
      Analytics::Send("grenade_refill", {{"grenadetype", typeName}});
      break;
    case BattleGearType::EMPGrenade:
      MenuSounds::Speak(MenuSpeech::EMPGrenadesRefill);
      player.BuyFullEMPGrenadeQuantity(cost);
      Analytics::Send("grenade_refill", {{"grenadetype", typeName}});
      break;
    case BattleGearType::CourageBox:
      player.BuyFullCourage(cost);
      Analytics::Send("courage_refill", {});
      break;
    case BattleGearType::Battery: player.BuyBatteries(cost); break;
    default: return false;
  }
  SaveNow();
  return true;
}

// Sets the general rule first, then corrects it for the courage box. There one of three shows: the
// maxed-out marker at full courage, the courage button when a box is stored, or else the refill
// button with its token price.
void BattleGearPanel::SetButtons() {
  const bool grenade = IsGrenade(type_);
  menu_ui::Show(equipToggle, grenade);
  const bool maxed = CheckMaxedOut();
  menu_ui::Show(maxedOutButton, maxed);
  menu_ui::Show(refillButton, !maxed);
  if (type_ == BattleGearType::CourageBox) {
    const bool boxes = CurrentProfile().courageBoxCount > 0;
    menu_ui::Show(refillButton, !boxes && !maxed);
    menu_ui::Show(courageButton, boxes && !maxed);
  } else {
    menu_ui::Show(courageButton, false);
  }
}

// Changes looks and touch handling but not `isSelected`, which callers keep themselves.
void BattleGearPanel::SelectPanel(bool selected) {
  // A selected tile's own button steps aside, so taps go to the buttons inside it and don't select
  // it again.
  menu_ui::SetInteractable(panelButton, !selected);
  if (panelButton) {
    if (auto* image = panelButton->gameObject().GetComponent<host::Image>()) image->SetRaycastTarget(!selected);
  }
  // Under a lock only the cover's picture shows the selection, and the inner buttons keep their
  // touch setting.
  if (!menu_ui::IsShown(contentPanel) || isLocked) {
    if (lockPanel) {
      if (auto* image = lockPanel->GetComponent<host::Image>()) image->SetSprite(selected ? pressedLockBgPanel : lockBgPanel);
    }
    return;
  }
  if (auto* image = contentPanel->GetComponent<host::Image>()) {
    image->SetSprite(selected ? selectedPanel : normalPanel);
    image->SetColor(selected ? selectedPanelColor : normalPanelColor);
  }
  if (battleGearGameData) {
    menu_ui::SetSprite(iconImage, selected ? battleGearGameData->selectedSpritePath() : battleGearGameData->spritePath());
  }
  TakeTouches(refillButton, selected);
  TakeTouches(courageButton, selected);
  TakeTouches(maxedOutButton, selected);
  TakeTouches(equipBG, selected);
  TakeTouches(equipCM, selected);
}

void BattleGearPanel::OpenPanel() {
  if (!battleGearGameData) return;
  Profile& profile = CurrentProfile();
  const int32_t key = static_cast<int32_t>(type_);
  // The flag is set below, so this branch runs once per profile for each gear.
  if (IsGearAvailable() && !profile.battleGearLockAnimation[key]) {
    if (lockPanel) {
      if (auto* animator = lockPanel->GetComponent<host::Animator>()) {
        animator->SetBool(IdleStateMachine::kIdleFlag, false);
        // The fading cover lets taps through to the tile's buttons.
        if (auto* image = lockPanel->GetComponent<host::Image>()) image->SetRaycastTarget(false);
      } else {
        menu_ui::Show(lockPanel, false);  // no animation in this scene: the lock goes at once
      }
    }
    // Must come before SelectPanel, which would otherwise take its locked branch and leave the
    // content unhighlighted. It also ends the opacity pulse in Update, which would overwrite the
    // cover's fade.
    isLocked = false;
    profile.battleGearLockAnimation[key] = true;
    // Marked as changed rather than saved at once like a purchase: losing this flag merely plays
    // the animation again.
    ProfileManager::Instance().MarkDirty();
    // Unlocked now: the equipped grenade opens highlighted, as it does on every later opening.
    isSelected = isEquipped;
    SelectPanel(isEquipped);
  }
  // Courage may have changed since the tile was last drawn.
  if (type_ == BattleGearType::CourageBox) ReinitUI();
}

void BattleGearPanel::RefreshHeader() const {
  HeaderPanelManager& header = HeaderPanelManager::Instance();
  header.UpdateResources();
  header.UpdateCourages();
}

void BattleGearPanel::OnRefillClick() {
  // A full stock or courage shows the maxed-out marker instead; nothing is bought for nothing.
  if (CheckMaxedOut()) return;
  if (TryRefill()) {
    MenuSounds::Play(MenuSound::UpgradePurchase);
    ReinitUI();
    RefreshHeader();
    // Called last, when the purchase is saved and the tile and header already show it.
    if (refilled) refilled(type_);
    return;
  }
  MenuSounds::Play(MenuSound::DeniedAction);
  UpgradeNotPossiblePopupManager& popup = UpgradeNotPossiblePopupManager::Instance();
  popup.InitPopup("Not Enough Resources", GetNotEnoughMessage(), {});
  popup.ShowPopup();
}

void BattleGearPanel::OnCourageClick() {
  MenuSounds::Play(MenuSound::ButtonClick);
  // Shown only while a box is stored and courage is not full: a stray tap uses nothing.
  if (CurrentProfile().courageBoxCount <= 0 || CheckMaxedOut()) return;
  // The lower bound matters because of the unsigned cast, which would turn -1 into an enormous
  // price.
  PlayerManager::Instance().BuyFullCourage(static_cast<uint64_t>(std::max(price, 0)));
  Analytics::Send("courage_refill", {});
  SaveNow();
  ReinitUI();
  RefreshHeader();
}

// Locked gear can be selected as well: its cover stays and the owner explains which stage opens
// it. For available gear the cover goes at once, cutting short an unlock animation still running.
void BattleGearPanel::OnPanelClick() {
  MenuSounds::Play(MenuSound::ButtonClick);
  if (IsGearAvailable()) menu_ui::Show(lockPanel, false);
  if (select && battleGearGameData) select(*battleGearGameData);
}

void BattleGearPanel::OnEquipChanged(bool isOn) {
  // Switching off is ignored, as is a switch on gear that isn't a grenade.
  if (!isOn || !IsGrenade(type_)) return;
  MenuSounds::Play(MenuSound::ButtonClick);
  CurrentProfile().equippedGrenadeType = static_cast<GrenadeType>(static_cast<int>(type_));
  SaveNow();
  // The profile must already hold the new grenade, because the owner's handler rebuilds the tiles
  // from it.
  if (equip) equip();
}

}  // namespace vexa
