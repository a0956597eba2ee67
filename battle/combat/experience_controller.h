// The experience sphere a kill drops (the universe's `expSphere` template). Shape only: the reward is
// booked by the universe at the kill; the bounce and the flight to the hero come with the pickups code.
#pragma once

#include "host/behaviour.h"

namespace vexa {

class ExperienceController : public host::Behaviour {
 public:
  float movementSpeed = 10.0f;
};

}  // namespace vexa
