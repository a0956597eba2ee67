/*
 * Runs the perks screen: plates report taps through callbacks, the panel keeps the one selected
 * key, and picks go into PlayerManager's selectedPerks. That list is the lasting record; the
 * slots, the picked looks and counterPickPerks mirror it and must change together with it.
 * InitPanel rebuilds the mirrors from the list, and CheckAvailablePerk is the single gate a new
 * pick passes. Each change of selection or picks ends by setting the equip button again.
 */
#include "menu/perks_panel_manager.h"

#include <algorithm>
#include <string>

#include "config/game_data.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/text.h"
#include "menu/menu_ui.h"
#include "menu/perk_plate.h"
#include "menu/pick_perk_plate.h"
#include "menu/toggle_button_group.h"
#include "menu/visuals_and_color_manager.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {
namespace {

const Profile& CurrentProfile() { return ProfileManager::Instance().Profile(); }

// A perk without an entry in the profile counts as 0 uses.
int OwnedUses(ProfilePerkKeys key) {
  const Profile& p = CurrentProfile();
  const auto it = p.perks.find(static_cast<int32_t>(key));
  return it == p.perks.end() ? 0 : it->second;
}

}  // namespace

ToggleButtonGroup* PerksPanelManager::TBGroup() const { return gameObject().GetComponent<ToggleButtonGroup>(); }

void PerksPanelManager::Start() { Wire(); }

// Called from both Start and InitPanel, in whichever order they come. Repeating it is harmless:
// the callbacks are assigned, not added, and OnClick clears the button's old handler.
void PerksPanelManager::Wire() {
  ToggleButtonGroup* group = TBGroup();
  for (const auto& plate : perkPlates) {
    if (!plate) continue;
    plate->selectPerk = [this](ProfilePerkKeys key) { SelectPerk(key); };
    plate->equipPerk = [this](ProfilePerkKeys key) { EquipPerk(key); };
    plate->toggleButtonGroup = host::Ref<ToggleButtonGroup>(group);
  }
  for (const auto& slot : pickPerkPlates) {
    if (slot) slot->removePickPerk = [this](ProfilePerkKeys key) { RemovePickPerk(key); };
  }
  menu_ui::OnClick(equipButton, [this] { EquipButtonTapped(); });
}

void PerksPanelManager::InitPanel() {
  Wire();
  const std::vector<const BasePerkGameData*> sorted = GameData::Instance().perks().GetPerkSortedList();
  // A mismatch is only logged. The loop below stops at the shorter list, so with 8 plates and 6
  // perks the last two plates are not initialised here.
  if (sorted.size() != perkPlates.size()) {
    host::LogError("Menu scene: the perks screen has " + std::to_string(perkPlates.size()) + " plates for " +
                   std::to_string(sorted.size()) + " perks");
  }
  if (ToggleButtonGroup* group = TBGroup()) group->DeselectAll();
  for (std::size_t i = 0; i < perkPlates.size() && i < sorted.size(); ++i) {
    if (!perkPlates[i]) continue;
    perkPlates[i]->Init(sorted[i]->perkKey);
    perkPlates[i]->IsSelectedPerk = false;
  }
  selectedPerkKey = ProfilePerkKeys::ProfilePerkKeysCount;

  // The picks outlive the menu scene: the slots and the picked plates are rebuilt from them, so a
  // pick made before the menu was loaded anew can still be seen and removed.
  for (const auto& slot : pickPerkPlates) {
    // Slots are emptied first, because ShowPick fills only free ones. The plates must have their
    // keys and sprites by now as well, since ShowPick finds a plate by its key.
    if (slot) slot->UnPickPerk();
  }
  const std::vector<ProfilePerkKeys>& picks = PlayerManager::Instance().selectedPerks;
  for (ProfilePerkKeys key : picks) ShowPick(key);
  counterPickPerks = static_cast<int>(picks.size());

  menu_ui::SetText(titleText, "");
  menu_ui::SetText(contentText, "");
  DisableEquipButton();
}

// Changes the display only; the pick list and the counter are the caller's job. If no slot is free
// the plate is still marked as picked.
void PerksPanelManager::ShowPick(ProfilePerkKeys key) {
  if (PerkPlate* plate = GetPerkPlateByKey(key)) plate->PickPerk();
  if (PickPerkPlate* slot = GetFreePickPerk()) slot->PickPerk(key);
}

void PerksPanelManager::SelectPerk(ProfilePerkKeys key) {
  const BasePerkGameData* perk = GameData::Instance().perks().GetPerkByKey(key);
  if (perk) {
    const bool locked = CurrentProfile().playerStage < perk->minStage;
    menu_ui::SetText(titleText, locked ? "Complete Stage " + std::to_string(perk->minStage) + " to unlock this perk"
                                       : perk->title);
    menu_ui::SetText(contentText, perk->description);
    // The description is written even for a locked perk but kept hidden. With minStage 5 and the
    // player at stage 3, only the "Complete Stage 5" title shows.
    if (contentText) menu_ui::Show(&contentText->gameObject(), !locked);
  }
  selectedPerkKey = key;
  // Clears the flag on the other plates, so that a tap on one of them counts as a first tap again.
  // The tapped plate has set its own flag already.
  for (const auto& plate : perkPlates) {
    if (plate && plate->currentPerkKey != key) plate->IsSelectedPerk = false;
  }
  SetEquipButton();
}

// Picking does not lower the owned count here, so a perk with 1 use left still has 1 after being
// picked; the check for an existing pick is what stops it from being picked twice.
bool PerksPanelManager::CheckAvailablePerk(ProfilePerkKeys key) const {
  const BasePerkGameData* perk = GameData::Instance().perks().GetPerkByKey(key);
  return perk != nullptr && CurrentProfile().playerStage >= perk->minStage && counterPickPerks < kMaxPicks &&
         OwnedUses(key) > 0 && !IsPickPerkByKeyExist(key);
}

bool PerksPanelManager::IsPickPerkByKeyExist(ProfilePerkKeys key) const {
  const auto& picks = PlayerManager::Instance().selectedPerks;
  return std::find(picks.begin(), picks.end(), key) != picks.end();
}

PerkPlate* PerksPanelManager::GetPerkPlateByKey(ProfilePerkKeys key) const {
  for (const auto& plate : perkPlates) {
    if (plate && plate->currentPerkKey == key) return plate.get();
  }
  return nullptr;
}

// Slots fill in list order, so one emptied in the middle is the next to be used.
PickPerkPlate* PerksPanelManager::GetFreePickPerk() const {
  for (const auto& slot : pickPerkPlates) {
    if (slot && !slot->IsPick) return slot.get();
  }
  return nullptr;
}

void PerksPanelManager::SetEquipButton() {
  // After InitPanel no plate is selected and selectedPerkKey holds the count value, which is no
  // perk; this test keeps that key from being looked up.
  const bool anySelected =
      std::any_of(perkPlates.begin(), perkPlates.end(), [](const auto& plate) { return plate && plate->IsSelectedPerk; });
  if (!anySelected || !CheckAvailablePerk(selectedPerkKey)) {
    DisableEquipButton();
    return;
  }
  menu_ui::SetInteractable(equipButton, true);
  menu_ui::SetColor(menu_ui::Caption(equipButton.get()), VisualsAndColorManager::Instance().normalColorTextButton);
}

void PerksPanelManager::DisableEquipButton() {
  menu_ui::SetInteractable(equipButton, false);
  menu_ui::SetColor(menu_ui::Caption(equipButton.get()), VisualsAndColorManager::Instance().disableColorTextButton);
}

void PerksPanelManager::EquipButtonTapped() {
  // The button is live only for a perk that can be picked; a stray call never picks a perk twice,
  // a locked or unowned one, or a fourth.
  if (CheckAvailablePerk(selectedPerkKey)) {
    ShowPick(selectedPerkKey);
    PlayerManager::Instance().selectedPerks.push_back(selectedPerkKey);
    counterPickPerks += 1;
  }
  // The perk just picked now fails the check, so this turns the button off.
  SetEquipButton();
}

void PerksPanelManager::EquipPerk(ProfilePerkKeys key) {
  // EquipButtonTapped picks selectedPerkKey, not key. The two agree because the plate's first tap
  // passed the same key to SelectPerk.
  if (CheckAvailablePerk(key)) EquipButtonTapped();
  DisableEquipButton();
}

void PerksPanelManager::RemovePickPerk(ProfilePerkKeys key) {
  auto& picks = PlayerManager::Instance().selectedPerks;
  const auto it = std::find(picks.begin(), picks.end(), key);
  // The counter drops only when the key was really in the list, so removing the same perk twice
  // does not free a second pick.
  if (it != picks.end()) {
    picks.erase(it);
    counterPickPerks = std::max(0, counterPickPerks - 1);
  }
  if (PerkPlate* plate = GetPerkPlateByKey(key)) plate->UnPickPerk();
  // The selected perk may have become available, either because it was the one removed or because
  // the picks were full until now.
  SetEquipButton();
}

}  // namespace vexa
