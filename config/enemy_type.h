// How an enemy fights: on contact with the barrier, or from range.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class EnemyType : int32_t {
  ground = 0,
  ranged = 1,
};

template <>
struct EnumNameTable<EnemyType> {
  static constexpr std::string_view typeName = "EnemyType";
  static constexpr bool hasCount = false;
  static constexpr std::array<std::string_view, 2> names = {
      "ground",
      "ranged",
  };
};

}  // namespace vexa
