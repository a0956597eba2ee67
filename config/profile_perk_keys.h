// The perks. Their numbers are map keys of the saved profile (uses left, attention marks) and the
// position of each perk in the catalogue, so the order is part of both formats.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

// Gives each perk a fixed number and lists the same names, in the same order, in the EnumNameTable
// specialisation. Number and position must agree, so a value can index its own name. A new perk
// belongs just before the count in both lists; inserting it earlier would shift the numbers after
// it and give stored keys another meaning.
enum class ProfilePerkKeys : int32_t {
  BatteriesEnergyCapacityBoostPerkKey = 0,
  MachineGunsAttackRangeBoostPerkKey = 1,
  BarrierDefenseBoostPerkKey = 2,
  ReloadSpeedBoostPerkKey = 3,
  EnergyCapacityBoostPerkKey = 4,
  CriticalHitsRateBoostPerkKey = 5,
  EnemiesMovementSlowDownPerkKey = 6,
  GunDamageBoostPerkKey = 7,
  GrenadesRangeBoostPerkKey = 8,
  RifleDamageBoostPerkKey = 9,
  AdrenalineDamageBoostPerkKey = 10,
  AdrenalineTimeSlowDownBoostPerkKey = 11,
  MeshGlassesEnergyDrainSlowdownPerkKey = 12,
  EnemyHPDownPerkKey = 13,
  RocketDamageBoostPerkKey = 14,
  EarnedExperienceBoostPerkKey = 15,
  EarnedTokensBoostPerkKey = 16,
  NoFailReloadPerkKey = 17,
  EnemyDamageDownPerkKey = 18,
  InfiniteGunClipPerkKey = 19,
  InfiniteRifleAmmoPerkKey = 20,
  EnergyRecoveryRateBoostPerkKey = 21,
  AbilitiesCooldownRateBoostPerkKey = 22,
  AbilitiesDamageDurationBoostPerkKey = 23,
  // Not a perk but their number: the perks run from 0 to 23, and this value must rise by one with
  // each perk added.
  ProfilePerkKeysCount = 24,
};

template <>
struct EnumNameTable<ProfilePerkKeys> {
  static constexpr std::string_view typeName = "ProfilePerkKeys";
  // Marks that the last entry of names belongs to the count member and not to a perk.
  static constexpr bool hasCount = true;
  // 24 perks plus the count member make 25; index 3 holds ReloadSpeedBoostPerkKey, whose value is
  // 3. A size larger than the list would still compile and leave empty names at the end.
  static constexpr std::array<std::string_view, 25> names = {
      "BatteriesEnergyCapacityBoostPerkKey",
      "MachineGunsAttackRangeBoostPerkKey",
      "BarrierDefenseBoostPerkKey",
      "ReloadSpeedBoostPerkKey",
      "EnergyCapacityBoostPerkKey",
      "CriticalHitsRateBoostPerkKey",
      "EnemiesMovementSlowDownPerkKey",
      "GunDamageBoostPerkKey",
      "GrenadesRangeBoostPerkKey",
      "RifleDamageBoostPerkKey",
      "AdrenalineDamageBoostPerkKey",
      "AdrenalineTimeSlowDownBoostPerkKey",
      "MeshGlassesEnergyDrainSlowdownPerkKey",
      "EnemyHPDownPerkKey",
      "RocketDamageBoostPerkKey",
      "EarnedExperienceBoostPerkKey",
      "EarnedTokensBoostPerkKey",
      "NoFailReloadPerkKey",
      "EnemyDamageDownPerkKey",
      "InfiniteGunClipPerkKey",
      "InfiniteRifleAmmoPerkKey",
      "EnergyRecoveryRateBoostPerkKey",
      "AbilitiesCooldownRateBoostPerkKey",
      "AbilitiesDamageDurationBoostPerkKey",
      "ProfilePerkKeysCount",
  };
};

}  // namespace vexa
