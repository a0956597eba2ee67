// One perk in the perks screen's grid: its icon, the uses the player owns, and a cover while the
// player's stage has not reached the perk. A first tap selects the plate; a second tap on the
// selected plate asks to pick the perk for the next stage.
#pragma once

#include <functional>
#include <string>

#include "config/profile_perk_keys.h"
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

class ToggleButtonGroup;

class PerkPlate : public host::Behaviour {
 public:
  using PerkCallback = std::function<void(ProfilePerkKeys)>;

  PerkCallback selectPerk;
  PerkCallback equipPerk;
  host::Ref<host::Text> countText;
  host::Ref<host::Button> toggleButton;
  host::Ref<ToggleButtonGroup> toggleButtonGroup;
  host::Ref<host::GameObject> disableImage;
  host::Ref<host::Image> perkImage;
  // The perk's name on its icon and, on the cover of a locked perk, the stage that opens it: a
  // player must be able to tell the plates apart without their pictures.
  host::Ref<host::Text> titleText;
  host::Ref<host::Text> lockStageText;
  ProfilePerkKeys currentPerkKey = ProfilePerkKeys::ProfilePerkKeysCount;
  bool IsSelectedPerk = false;
  std::string normalPerkSprite;
  std::string pickPerkSprite;
  // The icon's tint, not picked and picked: a picked perk must stand out where the window has no
  // picture for its picked sprite.
  host::Color normalColor = host::Color::white();
  host::Color pickedColor = host::Color::white();

  void Start() override;

  void Init(ProfilePerkKeys key);
  void PickPerk();
  void UnPickPerk();
  bool IsPicked() const { return picked_; }

 private:
  void OnClick();
  bool picked_ = false;
};

}  // namespace vexa
