// The battle interface of the Level scene. Shape only: the operations the universe and the level flow
// call when something changed; the widgets that show it come with the in-level interface code.
#pragma once

#include <string>
#include <string_view>

#include "battle/level/ability.h"
#include "host/ref.h"
#include "host/singleton.h"

namespace vexa {

class DialogPanel;

class HUDManager : public host::Singleton<HUDManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.HUDManager";

  host::Ref<DialogPanel> dialogPanel;

  void Init() {}
  void ShowHUD() {}
  void HideHUD() {}
  void GameOver() {}
  void OpenPausePanel() {}
  void ChangeFenceHP(float /*fill*/) {}
  void UpdateEnergy() {}
  void UpdateAbilitiesButton() {}
  void UpdateGrenadeCount() {}
  void UpdateResources() {}
  bool AbilityAvailable(Ability /*ability*/) const { return false; }
  void DisplayInfoText(const std::string& /*text*/, float /*fadeInTime*/, float /*displayTime*/,
                       float /*fadeOutTime*/) {}
};

}  // namespace vexa
