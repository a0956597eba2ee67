// The EMP field's sounds: the ability sounds with the EMP field's clips.
#pragma once

#include "audio/ability_sound_controller.h"

namespace vexa {

class EMPFieldAbilitySoundController : public AbilitySoundController {};

}  // namespace vexa
