/*
 * Fills and empties one slot: filling stores the key and draws the perk's icon and title from the
 * game data, emptying hides the icon and disables the button, and IsPick decides whether a tap has
 * any effect.
 */
#include "menu/pick_perk_plate.h"

#include "config/game_data.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"

namespace vexa {

void PickPerkPlate::Start() {
  // A slot filled before its first frame (the picks rebuilt when the menu loads) keeps its perk.
  if (!IsPick) UnPickPerk();
  menu_ui::OnClick(button, [this] { OnClick(); });
}

void PickPerkPlate::PickPerk(ProfilePerkKeys key) {
  currentPerkKey = key;
  IsPick = true;
  const BasePerkGameData* perk = GameData::Instance().perks().GetPerkByKey(key);
  menu_ui::SetSprite(perkImage, perk ? perk->selectedSpritePath() : std::string());
  menu_ui::SetText(titleText, perk ? perk->title : std::string());
  if (perkImage) menu_ui::Show(&perkImage->gameObject(), true);
  menu_ui::SetInteractable(button, true);
}

void PickPerkPlate::UnPickPerk() {
  if (perkImage) menu_ui::Show(&perkImage->gameObject(), false);
  menu_ui::SetInteractable(button, false);
  IsPick = false;
}

void PickPerkPlate::OnClick() {
  MenuSounds::Play(MenuSound::ButtonClick);
  if (!IsPick) return;
  // Emptying leaves currentPerkKey as it was, so the callback still gets the right key and already
  // finds this slot free.
  UnPickPerk();
  if (removePickPerk) removePickPerk(currentPerkKey);
}

}  // namespace vexa
