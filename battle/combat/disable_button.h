// Swaps a button's picture between its normal and its disabled look (the ability cooldowns use it).
#pragma once

#include <string>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/image.h"

namespace vexa {

class DisableButton : public host::Behaviour {
 public:
  std::string disableSprite;
  std::string normalSprite;

  void SwitchSprite(bool state) {
    if (auto* image = gameObject().GetComponent<host::Image>()) image->SetSprite(state ? normalSprite : disableSprite);
  }
};

}  // namespace vexa
