/*
 * Runs the detail panel of one upgrade object: fills its tiles, tracks the picked one and carries
 * out the purchase. InitPanel must come first, since it stores the object that OpenPanel and
 * SelectedParameter read. A tile's tap arrives through the callback set in Start and reaches
 * SelectPanel, which sets currentPanelNumber; the description, button and purchase all follow from
 * that index. BuyUpgrade checks everything again itself, because the button stays pressable when
 * the player cannot afford the upgrade.
 */
#include "menu/upgrade_panel_manager.h"

#include <string>

#include "config/game_data.h"
#include "config/string_extension.h"
#include "config/upgrade_object_game_data.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/text.h"
#include "menu/header_panel_manager.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "menu/popup_panel_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu/upgrade_not_possible_popup_manager.h"
#include "menu/upgrade_panel.h"
#include "menu/visuals_and_color_manager.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"
#include "services/analytics.h"

namespace vexa {
namespace {

Profile& CurrentProfile() { return ProfileManager::Instance().Profile(); }

}  // namespace

void UpgradePanelManager::Start() {
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (!panels[i]) continue;
    // A tile's number is its index in panels, and the same index picks its parameter in
    // SelectedParameter, so tiles and parameters must keep the same order.
    panels[i]->panelNumber = static_cast<int>(i);
    panels[i]->selectPanel = [this](int panelNumber) { SelectPanel(panelNumber); };
  }
  menu_ui::OnClick(buyButton, [this] { BuyUpgrade(); });
}

UpgradePanel* UpgradePanelManager::PanelAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= panels.size()) return nullptr;
  return panels[static_cast<std::size_t>(index)].get();
}

void UpgradePanelManager::ReportMissingSlots(std::size_t needed) {
  // The flag is set by the first report, so reopening the panel does not fill the log with the
  // same fault.
  if (faultLogged_) return;
  faultLogged_ = true;
  host::LogError("Menu scene: the upgrade detail panel has " + std::to_string(panels.size()) + " tiles for " +
                 std::to_string(needed) + " parameters");
}

const UpgradeParameterGameData* UpgradePanelManager::SelectedParameter() const {
  if (!upgradeObject) return nullptr;
  const auto& parameters = upgradeObject->upgradeParams();
  // Covers an index left from an object with more parameters: index 4 with 3 parameters yields
  // null, which callers treat as nothing selected.
  if (currentPanelNumber < 0 || static_cast<std::size_t>(currentPanelNumber) >= parameters.size()) return nullptr;
  return &parameters[static_cast<std::size_t>(currentPanelNumber)];
}

void UpgradePanelManager::CloseAllPanels() {
  for (const auto& slot : placeholderPanels) menu_ui::Show(slot, false);
}

void UpgradePanelManager::InitPanel(const UpgradeObjectGameData& upgrade) {
  CloseAllPanels();
  // Only the address is kept, so the object must outlive its use here; later selections and
  // purchases read through it.
  upgradeObject = &upgrade;
  const auto& parameters = upgrade.upgradeParams();
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    UpgradePanel* panel = PanelAt(static_cast<int>(i));
    // A parameter needs both a tile and a placeholder. With 5 parameters and 4 tiles, the first
    // four are shown, the shortage is logged and the rest are left out.
    if (!panel || i >= placeholderPanels.size()) {
      ReportMissingSlots(parameters.size());
      break;
    }
    menu_ui::Show(placeholderPanels[i], true);
    // The key has to be set before ReinitPanel, which looks the parameter up by it.
    panel->upgradeKey = parameters[i].key;
    panel->ReinitPanel();
  }
  menu_ui::SetText(title, upgrade.title);
  menu_ui::SetText(objectDescription, upgrade.description);
  // No parameter is selected until the player taps one.
  if (UpgradePanel* selected = PanelAt(currentPanelNumber)) selected->LightPanel(false);
  menu_ui::SetInteractable(buyButton, false);
  menu_ui::SetColor(menu_ui::Caption(buyButton.get()), VisualsAndColorManager::Instance().disableColorTextButton);
  // Until a tile is picked the Upgrade button cannot act; the line above it says why.
  menu_ui::SetText(paramDescription, std::string(kPickParameterHint));
}

void UpgradePanelManager::OpenPanel() {
  if (!upgradeObject) return;
  const std::size_t count = upgradeObject->upgradeParams().size();
  for (std::size_t i = 0; i < count && i < panels.size(); ++i) {
    if (panels[i]) panels[i]->OpenPanel();
  }
}

void UpgradePanelManager::SelectPanel(int panelNumber) {
  currentPanelNumber = panelNumber;
  UpdatePanelContent();
  // Every tile is unlit before the picked one is lit, which also makes the previously selected
  // tile tappable again.
  for (const auto& panel : panels) {
    if (panel) panel->LightPanel(false);
  }
  if (UpgradePanel* selected = PanelAt(panelNumber)) selected->LightPanel(true);
}

bool UpgradePanelManager::IsAvailableBuy() const {
  const UpgradeParameterGameData* p = SelectedParameter();
  if (!p) return false;
  const Profile& profile = CurrentProfile();
  // Meeting a price or stage exactly is enough. All four conditions must hold: with prices of 100
  // experience and 5 tokens, 100 experience and 4 tokens fail.
  return profile.playerExperience >= p->ExperiencePriceForNextLevel() &&
         profile.playerTokens >= p->TokenPriceForNextLevel() &&
         profile.playerBatteries >= p->BatteryPriceForNextLevel() &&
         profile.playerStage >= p->StageRequirementForNextLevel();
}

host::Color UpgradePanelManager::GetTextColorForButton() const {
  const VisualsAndColorManager& palette = VisualsAndColorManager::Instance();
  return IsAvailableBuy() ? palette.normalColorTextButton : palette.notAvailableTextColor;
}

void UpgradePanelManager::UpdatePanelContent() {
  const UpgradeParameterGameData* p = SelectedParameter();
  host::Text* caption = menu_ui::Caption(buyButton.get());
  if (!p) {
    menu_ui::SetInteractable(buyButton, false);
    return;
  }
  if (p->IsMaxedOut()) {
    menu_ui::SetInteractable(buyButton, false);
    menu_ui::SetText(caption, "Maxed Out");
    menu_ui::SetColor(caption, VisualsAndColorManager::Instance().disableColorTextButton);
    // The line above the button still describes the pick, and says there is nothing left to buy.
    menu_ui::SetText(paramDescription, p->description + (p->description.empty() ? "" : " ") + p->title +
                                           " is at its top level.");
    return;
  }
  // The button is enabled even when resources or stage fall short; only the caption's colour shows
  // it, and a press lets BuyUpgrade explain the reason.
  menu_ui::SetInteractable(buyButton, true);
  menu_ui::SetText(caption, "Upgrade");
  menu_ui::SetColor(caption, GetTextColorForButton());
  const int begin = p->BeginStageRequirement();
  // Compares with the stage that opens the parameter at all. A later level's own stage requirement
  // is not mentioned here but in BuyUpgrade's popup.
  menu_ui::SetText(paramDescription, CurrentProfile().playerStage >= begin
                                         ? p->description
                                         : "Complete stage " + std::to_string(begin) + " to upgrade " + p->title + ".");
}

void UpgradePanelManager::BuyUpgrade() {
  const UpgradeParameterGameData* p = SelectedParameter();
  if (!p) return;
  const VisualsAndColorManager& palette = VisualsAndColorManager::Instance();
  // The upgrade being bought is the one after the current level: at level 3 the messages name
  // level 4.
  const std::string nextLevel = std::to_string(p->UpgradeLevel() + 1);
  // A maxed-out parameter has no next level to buy (its button is disabled; a stray press is ignored).
  if (p->IsMaxedOut() || !p->IsValuesExists()) {
    MenuSounds::Play(MenuSound::DeniedAction);
    UpdatePanelContent();
    return;
  }
  const int required = p->StageRequirementForNextLevel();
  // The stage is tested before the resources, so a player who lacks both is told about the stage
  // first.
  if (CurrentProfile().playerStage < required) {
    MenuSounds::Play(MenuSound::DeniedAction);
    InfoPopupPanelManager& info = InfoPopupPanelManager::Instance();
    info.Init("Upgrade is not available",
              "Complete Stage " + StringExtension::HtmlForColor(std::to_string(required), palette.notAvailableTextColor) +
                  " to unlock " + StringExtension::HtmlForColor(p->title + " level " + nextLevel, palette.strongTextColor) +
                  " upgrade.");
    info.ShowPopup();
    return;
  }
  // The stronger test of the catalogue (prices, stage, top of the table) guards the purchase.
  if (IsAvailableBuy() && p->IsAvailableResourceForUpgrade()) {
    // Key and title are copied before the purchase; the steps after a successful one use these
    // copies and no longer read p.
    const UpgradeParameterKeys key = p->key;
    const std::string name = p->title;
    MenuSounds::Play(MenuSound::UpgradePurchase);
    PlayerManager& players = PlayerManager::Instance();
    // When the purchase is refused, only the description and button are refreshed: no refill,
    // speech or report follows.
    if (!players.BuyUpgrade(key, p->ExperiencePriceForNextLevel(), p->TokenPriceForNextLevel(),
                            p->BatteryPriceForNextLevel())) {
      UpdatePanelContent();
      return;
    }
    // The refill follows the purchase, so it runs with the new level already bought.
    if (key == UpgradeParameterKeys::EmpGrenadesMaxAmmoStockKey) players.RefillEMPGrenadeQuantity();
    if (key == UpgradeParameterKeys::ExplosionGrenadesMaxAmmoStockKey) players.RefillExplosionGrenadeQuantity();
    switch (key) {
      case UpgradeParameterKeys::GunDamageKey:
      case UpgradeParameterKeys::RifleDamageKey:
      case UpgradeParameterKeys::RocketDamageKey: MenuSounds::Speak(MenuSpeech::DamageUpgrade); break;
      case UpgradeParameterKeys::GunClipSizeKey:
      case UpgradeParameterKeys::RifleClipSizeKey: MenuSounds::Speak(MenuSpeech::ClipUpgrade); break;
      case UpgradeParameterKeys::MiningEquipmentTokensGenerationSpeedKey: MenuSounds::Speak(MenuSpeech::MinerUpgrade); break;
      // Other parameters are bought without a spoken line.
      default: break;
    }
    // All visible tiles are redrawn, not just the bought one, because the spent resources can
    // change which prices the others can meet. ReinitPanel keeps the selection, so the bought tile
    // stays lit.
    for (const auto& panel : panels) {
      if (panel && menu_ui::IsShown(&panel->gameObject())) panel->ReinitPanel();
    }
    if (auto* header = HeaderPanelManager::TryInstance()) header->UpdateResources();
    players.ResetViewedUpgradeParamsIfNeeded();
    PreGameUpdateManager::Instance().UpdateAttentionStatus();
    // Prepares the button for the level after this one, or turns it to "Maxed Out" if that was the
    // last.
    UpdatePanelContent();
    Analytics::Send("upgrade_purchase", {{"upgradename", name}});
    return;
  }
  // Reached with the stage met and a next level present, so the refusal is put down to resources.
  MenuSounds::Play(MenuSound::DeniedAction);
  UpgradeNotPossiblePopupManager& popup = UpgradeNotPossiblePopupManager::Instance();
  popup.InitPopup("Upgrade Not Available",
                  "You need more resources in order to upgrade " +
                      StringExtension::HtmlForColor(p->title + " to level " + nextLevel, palette.strongTextColor),
                  nullptr);
  popup.ShowPopup();
  // Only missing experience has a spoken line; when just tokens or batteries are short, the popup
  // and the denied sound are all.
  if (CurrentProfile().playerExperience < p->ExperiencePriceForNextLevel()) MenuSounds::Speak(MenuSpeech::PurchaseNoExperience);
}

void UpgradePanelManager::UpdateAttentionStatus() {
  for (const auto& panel : panels) {
    // Hidden tiles are skipped, since they may still hold the key of an object shown earlier.
    if (panel && menu_ui::IsShown(&panel->gameObject())) panel->UpdateAttentionStatus();
  }
}

}  // namespace vexa
