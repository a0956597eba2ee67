// Where a hit on an enemy came from. The first five are the abilities; everything up to `weapon`
// is the player's own hand, which is what spreads a kill through the mesh network.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class PlayerDamageType : int32_t {
  abilitygrenade = 0,
  abilityempgrenade = 1,
  abilityram = 2,
  abilityempfield = 3,
  abilityairsupport = 4,
  weapon = 5,
  drone = 6,
  shockGun = 7,
  none = 8,
};

template <>
struct EnumNameTable<PlayerDamageType> {
  static constexpr std::string_view typeName = "PlayerDamageType";
  static constexpr bool hasCount = false;
  static constexpr std::array<std::string_view, 9> names = {"abilitygrenade", "abilityempgrenade", "abilityram",
                                                            "abilityempfield", "abilityairsupport", "weapon",
                                                            "drone",          "shockGun",          "none"};
};

constexpr bool AbilityDamageType(PlayerDamageType type) {
  return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) <= 4;
}

// A hit by the hero's weapon or one of his abilities.
constexpr bool PlayerOwnDamage(PlayerDamageType type) {
  return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) <= static_cast<int32_t>(PlayerDamageType::weapon);
}

}  // namespace vexa
