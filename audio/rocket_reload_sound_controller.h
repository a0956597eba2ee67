// The rocket launcher's draw and reload sounds: the weapon reload sounds with the rocket launcher's clips.
#pragma once

#include "audio/gun_reload_sound_controller.h"

namespace vexa {

class RocketReloadSoundController : public GunReloadSoundController {};

}  // namespace vexa
