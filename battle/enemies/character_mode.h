// What an enemy or a boss is doing this frame.
#pragma once

#include <cstdint>

namespace vexa {

enum class CharacterMode : int32_t {
  walking = 0,
  pushBack = 1,
  attacking = 2,
  idle = 3,
  death = 4,
  timeout = 5,
  rangeAttacking = 6,
  jumping = 7,
  attackmove = 8,
  flashing = 9,
};

}  // namespace vexa
