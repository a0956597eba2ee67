// One parameter line on an upgrade-object tile: icon, title, level, current value and the delta
// of the current level, or, below the parameter's first stage, "Available from stage N".
#pragma once

#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class GameObject;
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

class UpgradeParameterGameData;

class UpgradeTextPanel : public host::Behaviour {
 public:
  host::Ref<host::Text> title;
  host::Ref<host::Text> level;
  host::Ref<host::Text> currentValue;
  host::Ref<host::Text> totalDelta;
  host::Ref<host::Image> icon;
  host::Ref<host::GameObject> lockPanel;
  host::Ref<host::Text> lockTitleText;

  void InitPanel(const UpgradeParameterGameData& parameter);
};

}  // namespace vexa
