// The tile of one upgrade object (a weapon, a device, an ability) on the upgrade tab: its title and
// one line per parameter, or a lock cover with "STAGE N" while the player has not reached the
// object's first stage. A tap opens the object's detail panel, also for a locked tile.
#pragma once

#include <functional>
#include <vector>

#include "host/behaviour.h"
#include "host/color.h"
#include "host/ref.h"

namespace vexa::host {
class Button;
class GameObject;
class Text;
}  // namespace vexa::host

namespace vexa {

class UpgradeObjectGameData;
class UpgradeTextPanel;

class UpgradeTypePanel : public host::Behaviour {
 public:
  using SelectPanel = std::function<void(const UpgradeObjectGameData& upgrade)>;

  SelectPanel selectPanel;
  host::Ref<host::GameObject> lockPanel;
  host::Ref<host::GameObject> contentPanel;
  host::Ref<host::Button> button;
  host::Ref<host::Text> title;
  host::Ref<host::Text> lockLevel;
  host::Ref<host::Text> lockTitle;  // the object's name on the lock cover: what the stage will open
  std::vector<host::Ref<UpgradeTextPanel>> upgradeTextPanels;
  const UpgradeObjectGameData* upgradeObject = nullptr;
  bool isLocked = false;
  host::Color lockColor = host::Color::white();

  void Start() override;
  void Update() override;
  void InitPanel(const UpgradeObjectGameData& object);
  void UpdateAttentionStatus();

 private:
  bool faultLogged_ = false;  // a scene with too few lines is reported once, not on every opening
};

}  // namespace vexa
