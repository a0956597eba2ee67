// The consumables carried into battle. Their numbers are map keys of the saved profile.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class BattleGearType : int32_t {
  ExplosionGrenade = 0,
  EMPGrenade = 1,
  CourageBox = 2,
  Battery = 3,
  BattleGearTypeCount = 4,
};

template <>
struct EnumNameTable<BattleGearType> {
  static constexpr std::string_view typeName = "BattleGearType";
  static constexpr bool hasCount = true;
  static constexpr std::array<std::string_view, 5> names = {
      "ExplosionGrenade",
      "EMPGrenade",
      "CourageBox",
      "Battery",
      "BattleGearTypeCount",
  };
};

}  // namespace vexa
