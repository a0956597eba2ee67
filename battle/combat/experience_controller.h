// The experience sphere a kill drops (the universe's `expSphere` template): a pure visual, since the
// reward is booked at the kill. It bounces for a moment, then flies into the hero and bursts there.
#pragma once

#include "battle/combat/pickup_controller.h"

namespace vexa {

class ExperienceController : public PickupController {
 protected:
  void Leave(float dt) override;
};

}  // namespace vexa
