// The Upgrade tab's work area for one upgrade type: one tile per upgrade object of the type, in
// catalogue order. A scene with fewer tiles than the type has objects shows what fits and reports
// the packaging fault once.
#pragma once

#include <vector>

#include "config/upgrade_type_key.h"
#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class GameObject;
}

namespace vexa {

class UpgradeTypePanel;

class UpgradeTypesManager : public host::Behaviour {
 public:
  std::vector<host::Ref<host::GameObject>> placeholderPanels;
  std::vector<host::Ref<UpgradeTypePanel>> typePanels;
  UpgradeTypeKey currentKey = UpgradeTypeKey::PlayerWeaponsKey;

  // Every tile opens its object's detail panel on the pre-game screen.
  void Start() override;
  void InitPanel(UpgradeTypeKey key);
  UpgradeTypeKey CurrentType() const { return currentKey; }
  void CloseAllPanels();
  void UpdateAttentionStatus();

 private:
  bool faultLogged_ = false;
};

}  // namespace vexa
