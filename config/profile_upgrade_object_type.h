// The kinds of upgrade object (a weapon, a device, an ability); each names the equipment record whose
// first stage locks its tile. Stored by number, so the order is fixed.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

// Numbers the kinds of upgrade object from 0 without gaps and repeats their names in the same
// order for conversion to and from text. Upgrade objects in the catalogue are read and written by
// these names, so renaming a member also breaks documents that use it. New kinds go just before
// the count, in both lists.
enum class ProfileUpgradeObjectType : int32_t {
  GunUpgradeObjectType = 0,
  RifleUpgradeObjectType = 1,
  RocketUpgradeObjectType = 2,
  ExplosionGrenadesUpgradeObjectType = 3,
  EmpGrenadesUpgradeObjectType = 4,
  MeshGlassesUpgradeObjectType = 5,
  MiningEquipmentUpgradeObjectType = 6,
  GeneratorUpgradeObjectType = 7,
  BatteriesUpgradeObjectType = 8,
  JackUpgradeObjectType = 9,
  DefenceUpgradeObjectType = 10,
  SupportingGunsUpgradeObjectType = 11,
  AmmoUpgradeObjectType = 12,
  BatteringRamUpgradeObjectType = 13,
  EmpFieldUpgradeObjectType = 14,
  AirSupportUpgradeObjectType = 15,
  // Equals the number of kinds, 0 to 15, and is not a kind itself.
  ProfileUpgradeObjectTypeCount = 16,
};

template <>
struct EnumNameTable<ProfileUpgradeObjectType> {
  static constexpr std::string_view typeName = "ProfileUpgradeObjectType";
  static constexpr bool hasCount = true;
  // One name per value plus the count, hence 17; index 9 must stay JackUpgradeObjectType because
  // that member is 9.
  static constexpr std::array<std::string_view, 17> names = {
      "GunUpgradeObjectType",
      "RifleUpgradeObjectType",
      "RocketUpgradeObjectType",
      "ExplosionGrenadesUpgradeObjectType",
      "EmpGrenadesUpgradeObjectType",
      "MeshGlassesUpgradeObjectType",
      "MiningEquipmentUpgradeObjectType",
      "GeneratorUpgradeObjectType",
      "BatteriesUpgradeObjectType",
      "JackUpgradeObjectType",
      "DefenceUpgradeObjectType",
      "SupportingGunsUpgradeObjectType",
      "AmmoUpgradeObjectType",
      "BatteringRamUpgradeObjectType",
      "EmpFieldUpgradeObjectType",
      "AirSupportUpgradeObjectType",
      "ProfileUpgradeObjectTypeCount",
  };
};

}  // namespace vexa
