// One price on an upgrade tile: the amount, coloured by whether the player can pay it, and the
// resource's icon.
#pragma once

#include <string>

#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

class UpgradeResourcePanel : public host::Behaviour {
 public:
  host::Ref<host::Text> title;
  host::Ref<host::Image> image;

  void InitPanel(const std::string& text, bool isNormalColor, const std::string& sprite);
};

}  // namespace vexa
