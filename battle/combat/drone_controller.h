// The barrier's supporting drone, a component on the drone object the universe shows from its stage
// on. Shape only: flying and firing come with the combat code.
#pragma once

#include "host/behaviour.h"

namespace vexa {

class DroneController : public host::Behaviour {};

}  // namespace vexa
