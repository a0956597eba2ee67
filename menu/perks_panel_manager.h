// The Perks sub-tab of the pre-game screen: the grid of the 24 perks (in the order of the stage
// that opens them), the three slots of the perks picked for the next stage, the selected perk's
// name and description and the equip button. Picking costs nothing here: the stage start takes one
// use of each pick. The picks live with the economy (`selectedPerks`), so the slots are rebuilt
// from them whenever the sub-tab opens, also after the menu was loaded anew.
#pragma once

#include <cstddef>
#include <vector>

#include "config/profile_perk_keys.h"
#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class Button;
class Text;
}  // namespace vexa::host

namespace vexa {

class PerkPlate;
class PickPerkPlate;
class ToggleButtonGroup;

class PerksPanelManager : public host::Behaviour {
 public:
  static constexpr std::size_t kPerkPlateCount = static_cast<std::size_t>(ProfilePerkKeys::ProfilePerkKeysCount);
  static constexpr int kMaxPicks = 3;

  std::vector<host::Ref<PerkPlate>> perkPlates;
  std::vector<host::Ref<PickPerkPlate>> pickPerkPlates;
  host::Ref<host::Text> titleText;
  host::Ref<host::Text> contentText;
  host::Ref<host::Button> equipButton;
  int counterPickPerks = 0;
  ProfilePerkKeys selectedPerkKey = ProfilePerkKeys::ProfilePerkKeysCount;

  // The group of the perk plates, on this object.
  ToggleButtonGroup* TBGroup() const;
  // The scene gave the screen its whole grid and its slots.
  bool IsBuilt() const { return perkPlates.size() == kPerkPlateCount && !pickPerkPlates.empty(); }

  void Start() override;

  void InitPanel();
  void SelectPerk(ProfilePerkKeys key);
  void EquipPerk(ProfilePerkKeys key);
  void EquipButtonTapped();
  void RemovePickPerk(ProfilePerkKeys key);
  bool CheckAvailablePerk(ProfilePerkKeys key) const;
  bool IsPickPerkByKeyExist(ProfilePerkKeys key) const;
  PerkPlate* GetPerkPlateByKey(ProfilePerkKeys key) const;
  PickPerkPlate* GetFreePickPerk() const;
  void SetEquipButton();

 private:
  // The plates' and slots' callbacks and the equip button; safe to repeat.
  void Wire();
  void DisableEquipButton();
  // Puts a picked perk on its plate and into the first free slot.
  void ShowPick(ProfilePerkKeys key);
};

}  // namespace vexa
