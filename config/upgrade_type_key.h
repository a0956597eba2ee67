// The upgrade types (tabs of the upgrade screen); a value is the type's position in the document's list.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class UpgradeTypeKey : int32_t {
  PlayerWeaponsKey = 0,
  AdditionalWeaponsKey = 1,
  Gear = 2,
  JackAndDefence = 3,
  Abilites = 4,
  UpgradeTypeKeyCount = 5,
};

template <>
struct EnumNameTable<UpgradeTypeKey> {
  static constexpr std::string_view typeName = "UpgradeTypeKey";
  static constexpr bool hasCount = true;
  static constexpr std::array<std::string_view, 6> names = {
      "PlayerWeaponsKey",
      "AdditionalWeaponsKey",
      "Gear",
      "JackAndDefence",
      "Abilites",
      "UpgradeTypeKeyCount",
  };
};

}  // namespace vexa
