// The battering ram's sounds: the ability sounds with the battering ram's clips.
#pragma once

#include "audio/ability_sound_controller.h"

namespace vexa {

class BatteringRamAbilitySoundController : public AbilitySoundController {};

}  // namespace vexa
