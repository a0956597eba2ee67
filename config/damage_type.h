// Whether a weapon hits one target or an area. Read from the weapon records; the battle ignores it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class DamageType : int32_t {
  Hit = 0,
  Splash = 1,
};

template <>
struct EnumNameTable<DamageType> {
  static constexpr std::string_view typeName = "DamageType";
  static constexpr bool hasCount = false;
  static constexpr std::array<std::string_view, 2> names = {
      "Hit",
      "Splash",
  };
};

}  // namespace vexa
