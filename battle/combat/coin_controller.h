// The token coin a kill drops (the universe's `coin` template): a pure visual, since the reward is
// booked at the kill. It bounces for a moment, then rises and shrinks away.
#pragma once

#include "battle/combat/pickup_controller.h"

namespace vexa {

class CoinController : public PickupController {
 protected:
  void Leave(float dt) override;
};

}  // namespace vexa
