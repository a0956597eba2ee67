// The kinds of prize of the daily and hourly bonus plates. None is a member but grants nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class BonusType : int32_t {
  Tokens = 0,
  Experience = 1,
  FullCourage = 2,
  Batteries = 3,
  EMPGrenade = 4,
  ExplosionGrenade = 5,
  Perk = 6,
  None = 7,
};

template <>
struct EnumNameTable<BonusType> {
  static constexpr std::string_view typeName = "BonusType";
  static constexpr bool hasCount = false;
  static constexpr std::array<std::string_view, 8> names = {
      "Tokens",
      "Experience",
      "FullCourage",
      "Batteries",
      "EMPGrenade",
      "ExplosionGrenade",
      "Perk",
      "None",
  };
};

}  // namespace vexa
