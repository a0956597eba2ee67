// The EMP grenade's sounds: the grenade sounds with the EMP grenade's clips.
#pragma once

#include "audio/grenade_sound_controller.h"

namespace vexa {

class EMPGrenadeSoundController : public GrenadeSoundController {};

}  // namespace vexa
