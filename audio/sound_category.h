// The twelve groups of sound effects; each has its own small pool of audio sources.
#pragma once

#include <cstdint>

namespace vexa {

enum class SoundCategory : int32_t {
  Undefined = 0,
  Menu = 1,
  Player = 2,
  Weapon = 3,
  Adrenaline = 4,
  Speech = 5,
  Ambient = 6,
  Enemy = 7,
  Reload = 8,
  ShockGuns = 9,
  Drone = 10,
  Dialogue = 11,
  Boss = 12,
};

}  // namespace vexa
