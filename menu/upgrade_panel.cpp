/*
 * Renders one parameter's tile from two sources, the upgrade catalogue and the current profile,
 * both looked up afresh through upgradeKey. ReinitPanel rebuilds the whole tile and decides
 * whether the lock cover shows; OpenPanel later lifts a cover whose stage has been reached and
 * records that in the profile. While the tile is locked, Update pulses the cover's alpha. A tap
 * goes through OnClick to the selectPanel callback, whose owner is expected to answer by calling
 * LightPanel.
 */
#include "menu/upgrade_panel.h"

#include <string>

#include "config/game_data.h"
#include "config/upgrade_parameter_game_data.h"
#include "host/animator.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "menu/attention_controller.h"
#include "menu/idle_state_machine.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "menu/pre_game_update_manager.h"
#include "menu/upgrade_resource_panel.h"
#include "menu/visuals_and_color_manager.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {
namespace {

Profile& CurrentProfile() { return ProfileManager::Instance().Profile(); }

}  // namespace

const UpgradeParameterGameData* UpgradePanel::Parameter() const {
  return GameData::Instance().upgrades().GetUpgradeParameterByKey(upgradeKey);
}

void UpgradePanel::Start() {
  if (lockPanel) {
    // The cover's own colour is kept here because Update rewrites it on each frame, taking red,
    // green and blue from this copy and only the alpha from the curve.
    if (auto* image = lockPanel->GetComponent<host::Image>()) lockPanelColor = image->color();
  }
  menu_ui::OnClick(button, [this] { OnClick(); });
}

void UpgradePanel::Update() {
  if (!isLocked || !lockPanel) return;
  auto* image = lockPanel->GetComponent<host::Image>();
  if (!image) return;
  host::Color c = lockPanelColor;
  c.a = VisualsAndColorManager::Instance().internalLockPanelAlphaCurve.Evaluate(host::Engine::Current().time().time());
  image->SetColor(c);
}

void UpgradePanel::InitPanel(UpgradeParameterKeys key) {
  upgradeKey = key;
  ReinitPanel();
}

// Safe to repeat after any change of key, level or resources: it keeps the selection and redraws
// the rest. With no parameter for the key it leaves the tile as it was.
void UpgradePanel::ReinitPanel() {
  const UpgradeParameterGameData* p = Parameter();
  if (!p) return;
  Profile& profile = CurrentProfile();
  const int keyIndex = static_cast<int>(upgradeKey);
  const int stage = profile.playerStage;
  // A parameter open from the first stage never shows an unlock animation.
  if (p->BeginStageRequirement() <= 1) profile.upgradeParamLockAnimation[keyIndex] = true;
  menu_ui::SetText(lockLevel, "STAGE " + std::to_string(p->StageRequirement()));

  const bool reached = stage >= p->BeginStageRequirement();
  // The flag means the unlock has already been dealt with, so exactly one of cover and content
  // shows. With a requirement of 4, a flagged tile shows its cover at stage 3 and its content at
  // stage 4. Without the flag, stage 4 shows both, the content waiting under the cover for
  // OpenPanel.
  if (profile.upgradeParamLockAnimation[keyIndex]) {
    menu_ui::Show(lockPanel, !reached);
    menu_ui::Show(contentPanel, reached);
    isLocked = !reached;
  } else {
    // The lock stays on top until the unlock animation has run.
    menu_ui::Show(contentPanel, reached);
    menu_ui::Show(lockPanel, true);
    isLocked = true;
  }
  // A tile is reused for the next object's parameters: its lock animation starts again from the
  // locked state, or a slot that has played it once would keep its next lock on for good.
  if (menu_ui::IsShown(lockPanel)) {
    if (auto* animator = lockPanel->GetComponent<host::Animator>()) animator->Rebind();
  }

  menu_ui::SetSprite(icon, p->iconPath());
  menu_ui::SetText(titleText, p->title);
  // All price slots are hidden first, so a parameter with fewer prices than the last one leaves no
  // old price behind.
  for (const auto& panel : resourcePanels) {
    if (panel) menu_ui::Show(&panel->gameObject(), false);
  }
  menu_ui::SetText(levelText, "LVL" + std::to_string(p->UpgradeLevel()));
  menu_ui::SetText(currentValueText, p->CurrentValueDisplayString());
  const bool maxed = p->IsMaxedOut();
  menu_ui::SetText(deltaValueText, maxed ? "---" : p->DeltaDisplayStringForNextLevel());
  if (upgradeCostText) menu_ui::Show(&upgradeCostText->gameObject(), !maxed);
  if (maxedOutText) menu_ui::Show(&maxedOutText->gameObject(), maxed);

  if (!maxed) {
    struct Price {
      uint64_t amount;
      uint64_t owned;
      const std::string* sprite;
    };
    const Price prices[] = {
        {p->ExperiencePriceForNextLevel(), profile.playerExperience, &expSprite},
        {p->TokenPriceForNextLevel(), profile.playerTokens, &tokenSprite},
        {p->BatteryPriceForNextLevel(), profile.playerBatteries, &batterySprite},
    };
    // Prices of 0 are skipped and the rest move up.
    std::size_t slot = 0;
    // Prices of 100 experience, 0 tokens and 3 batteries fill slot 0 with experience and slot 1
    // with batteries. Owning exactly the price counts as enough.
    for (const Price& price : prices) {
      if (price.amount == 0) continue;
      if (slot >= resourcePanels.size() || !resourcePanels[slot]) break;
      resourcePanels[slot]->InitPanel(std::to_string(price.amount), price.owned >= price.amount, *price.sprite);
      menu_ui::Show(&resourcePanels[slot]->gameObject(), true);
      ++slot;
    }
  }
  // Goes last because it picks the sprites by whether the content is shown, which is settled
  // above.
  LightPanel(isSelected);
}

void UpgradePanel::OpenPanel() {
  const UpgradeParameterGameData* p = Parameter();
  if (!p) return;
  Profile& profile = CurrentProfile();
  const int keyIndex = static_cast<int>(upgradeKey);
  // Returns both for a stage not yet reached and for an unlock already played, so repeated
  // openings do not replay it.
  if (profile.playerStage < p->BeginStageRequirement() || profile.upgradeParamLockAnimation[keyIndex]) return;
  if (lockPanel) {
    if (auto* animator = lockPanel->GetComponent<host::Animator>()) {
      animator->SetBool(IdleStateMachine::kIdleFlag, false);
    } else {
      menu_ui::Show(lockPanel, false);  // no animation in this scene: the lock goes at once
    }
  }
  // From here Update no longer writes the cover's colour.
  isLocked = false;
  // Stored with the profile at its next save.
  profile.upgradeParamLockAnimation[keyIndex] = true;
}

void UpgradePanel::LightPanel(bool isLight) {
  isSelected = isLight;
  // A selected tile cannot be tapped again until it is unlit.
  menu_ui::SetInteractable(button, !isLight);
  const UpgradeParameterGameData* p = Parameter();
  if (!p) return;
  // The content is tested first: while both it and the cover are on, the content takes the new
  // look and the cover's sprite stays.
  if (menu_ui::IsShown(contentPanel)) {
    menu_ui::SetSprite(icon, isLight ? p->selectedIconPath() : p->iconPath());
    const bool maxed = p->IsMaxedOut();
    const std::string& sprite =
        maxed ? (isLight ? pressedMaxedOutPanel : normalMaxedOutPanel) : (isLight ? pressedPanel : normalPanel);
    if (auto* image = contentPanel->GetComponent<host::Image>()) {
      image->SetSprite(sprite);
      image->SetColor(isLight ? pressedPanelColor : normalPanelColor);
    }
  } else if (lockPanel) {
    if (auto* image = lockPanel->GetComponent<host::Image>()) image->SetSprite(isLight ? pressedLockBgPanel : lockBgPanel);
  }
}

void UpgradePanel::UpdateAttentionStatus() {
  if (const UpgradeParameterGameData* p = Parameter()) {
    ControlAttentionExtension::SetAttentionStatus(contentPanel.get(), p->NeedDrawAttention());
  }
}

void UpgradePanel::OnClick() {
  MenuSounds::Play(MenuSound::ButtonClick);
  const UpgradeParameterGameData* p = Parameter();
  if (p) {
    // A tap on a reached tile removes the cover at once, without waiting for the unlock animation.
    if (CurrentProfile().playerStage >= p->BeginStageRequirement()) menu_ui::Show(lockPanel, false);
    // The parameter counts as viewed only when its upgrade is available at the time of the tap;
    // the attention marks are then worked out again.
    if (p->IsAvailableResourceForUpgrade()) {
      PlayerManager::Instance().WasViewedUpgradeParamByKey(upgradeKey);
      PreGameUpdateManager::Instance().UpdateAttentionStatus();
    }
  }
  if (selectPanel) selectPanel(panelNumber);
}

}  // namespace vexa
