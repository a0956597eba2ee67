// The rifle's draw and reload sounds: the weapon reload sounds with the rifle's clips.
#pragma once

#include "audio/gun_reload_sound_controller.h"

namespace vexa {

class RifleReloadSoundController : public GunReloadSoundController {};

}  // namespace vexa
