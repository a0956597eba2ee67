// The twelve ordinary enemy classes, weakest walker first; the spawner relies on this order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

// Numbers the ordinary enemy classes and gives each number its name. Values run in threes, weak,
// medium, strong, so value % 3 is the weight: mediumRifleShooter, 7, gives 1. The name table is
// indexed by the same value, so a class added or moved here must be changed there too.
enum class EnemyClass : int32_t {
  weakWalker = 0,
  mediumWalker = 1,
  strongWalker = 2,
  weakShooter = 3,
  mediumShooter = 4,
  strongShooter = 5,
  weakRifleShooter = 6,
  mediumRifleShooter = 7,
  strongRifleShooter = 8,
  weakRocketShooter = 9,
  mediumRocketShooter = 10,
  strongRocketShooter = 11,
};

template <>
struct EnumNameTable<EnemyClass> {
  static constexpr std::string_view typeName = "EnemyClass";
  static constexpr bool hasCount = false;
  static constexpr std::array<std::string_view, 12> names = {
      "weakWalker",
      "mediumWalker",
      "strongWalker",
      "weakShooter",
      "mediumShooter",
      "strongShooter",
      "weakRifleShooter",
      "mediumRifleShooter",
      "strongRifleShooter",
      "weakRocketShooter",
      "mediumRocketShooter",
      "strongRocketShooter",
  };
};

}  // namespace vexa
