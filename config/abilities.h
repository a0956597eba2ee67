// The common base of the three placed abilities (air support, battering ram, EMP field).
#pragma once

#include "config/base_game_object.h"

namespace vexa {

class Abilities : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;
};

}  // namespace vexa
