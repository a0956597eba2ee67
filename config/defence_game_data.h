// The defence upgrade object: only its first stage; its parameters are read through the barrier.
#pragma once

#include "config/base_game_object.h"

namespace vexa {

class DefenceGameData : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;
};

}  // namespace vexa
