// The token coin a kill drops (the universe's `coin` template). Shape only: the reward is booked by the
// universe at the kill; the bounce and the rise come with the pickups code.
#pragma once

#include "host/behaviour.h"

namespace vexa {

class CoinController : public host::Behaviour {
 public:
  float movementSpeed = 10.0f;
};

}  // namespace vexa
