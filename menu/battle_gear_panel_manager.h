// The Battle Gear sub-tab of the pre-game screen (grenades, courage box, ion batteries). Its tiles
// come with the next piece of the menus; until then the Equipment tab stays disabled.
#pragma once

#include "host/behaviour.h"

namespace vexa {

class BattleGearPanelManager : public host::Behaviour {
 public:
  bool IsBuilt() const { return false; }
  void Init() {}
  void OpenPanel() {}
};

}  // namespace vexa
