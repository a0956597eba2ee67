/*
 * Fills one plate from the profile and the perk table, and turns taps into two callbacks. Init has
 * to come before any pick, since PickPerk and UnPickPerk only swap between the sprites it stored.
 * Selected and picked are separate states: a tap changes the selection, while the picked look
 * waits for a call from the owner.
 */
#include "menu/perk_plate.h"

#include "config/game_data.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "menu/toggle_button_group.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {

void PerkPlate::Start() { menu_ui::OnClick(toggleButton, [this] { OnClick(); }); }

void PerkPlate::Init(ProfilePerkKeys key) {
  const Profile& profile = ProfileManager::Instance().Profile();
  const auto owned = profile.perks.find(static_cast<int32_t>(key));
  menu_ui::SetText(countText, std::to_string(owned == profile.perks.end() ? 0 : owned->second));
  currentPerkKey = key;
  const BasePerkGameData* perk = GameData::Instance().perks().GetPerkByKey(key);
  normalPerkSprite = perk ? perk->spritePath() : std::string();
  pickPerkSprite = perk ? perk->selectedSpritePath() : std::string();
  // Needs the sprites stored above. It also drops an earlier picked look, so the owner has to mark
  // its picks again after Init.
  UnPickPerk();
  menu_ui::SetText(titleText, perk ? perk->title : std::string());
  menu_ui::SetText(lockStageText, perk ? "Stage " + std::to_string(perk->minStage) : std::string());
  // A key without perk data counts as not reached and gets the cover too.
  const bool reached = perk && profile.playerStage >= perk->minStage;
  if (perkImage) menu_ui::Show(&perkImage->gameObject(), reached);
  if (countText) menu_ui::Show(&countText->gameObject(), reached);
  menu_ui::Show(disableImage, !reached);
}

void PerkPlate::PickPerk() {
  picked_ = true;
  menu_ui::SetSprite(perkImage, pickPerkSprite);
  if (perkImage) perkImage->SetColor(pickedColor);
}

void PerkPlate::UnPickPerk() {
  picked_ = false;
  menu_ui::SetSprite(perkImage, normalPerkSprite);
  if (perkImage) perkImage->SetColor(normalColor);
}

void PerkPlate::OnClick() {
  if (ControlToggleButtonExtension::GetToggleState(toggleButton.get())) {
    // The second tap on the selected plate tries to pick its perk.
    if (IsSelectedPerk && equipPerk) equipPerk(currentPerkKey);
    return;
  }
  MenuSounds::Play(MenuSound::ButtonClick);
  if (toggleButtonGroup) toggleButtonGroup->SelectButton(toggleButton.get());
  // Set before selectPerk, because the panel's handler enables its equip button only if some plate
  // already carries this flag.
  IsSelectedPerk = true;
  if (selectPerk) selectPerk(currentPerkKey);
}

}  // namespace vexa
