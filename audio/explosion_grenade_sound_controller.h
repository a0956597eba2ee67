// The explosion grenade's sounds: the grenade sounds with the explosion grenade's clips.
#pragma once

#include "audio/grenade_sound_controller.h"

namespace vexa {

class ExplosionGrenadeSoundController : public GrenadeSoundController {};

}  // namespace vexa
