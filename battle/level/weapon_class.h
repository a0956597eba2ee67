// The three weapons of the battle, for the hero and for ranged enemies alike.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class WeaponClass : int32_t { gun = 0, rifle = 1, rocket = 2, none = 3 };

template <>
struct EnumNameTable<WeaponClass> {
  static constexpr std::string_view typeName = "WeaponClass";
  static constexpr bool hasCount = false;
  static constexpr std::array<std::string_view, 4> names = {"gun", "rifle", "rocket", "none"};
};

}  // namespace vexa
