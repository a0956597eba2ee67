// The Perks sub-tab of the pre-game screen (pick up to three perks for the next stage). Its grid
// comes with the next piece of the menus; until then the sub-tab stays disabled.
#pragma once

#include "host/behaviour.h"

namespace vexa {

class PerksPanelManager : public host::Behaviour {
 public:
  bool IsBuilt() const { return false; }
  void InitPanel() {}
};

}  // namespace vexa
