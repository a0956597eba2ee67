// One of the perks screen's three slots for the perks picked for the next stage. An empty slot
// shows nothing and ignores taps; a tap on a filled slot empties it and hands the perk back.
#pragma once

#include <functional>

#include "config/profile_perk_keys.h"
#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class Button;
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

class PickPerkPlate : public host::Behaviour {
 public:
  using RemovePickPerk = std::function<void(ProfilePerkKeys)>;

  RemovePickPerk removePickPerk;
  host::Ref<host::Image> perkImage;
  host::Ref<host::Text> titleText;  // the picked perk's name on its icon
  host::Ref<host::Button> button;
  ProfilePerkKeys currentPerkKey = ProfilePerkKeys::ProfilePerkKeysCount;
  bool IsPick = false;

  void Start() override;

  void PickPerk(ProfilePerkKeys key);
  void UnPickPerk();

 private:
  void OnClick();
};

}  // namespace vexa
