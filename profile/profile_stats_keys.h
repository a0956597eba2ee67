// The keys of the profile's reserved generalStats map, one per general statistic. The numbers are
// map keys of the saved profile, so the order never changes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class ProfileStatsKeys : int32_t {
  CurrentStageStatsKey = 0,
  MostReplayedStageStatsKey = 1,
  BatteriesUsedStatsKey = 2,
  CourageSpentStatsKey = 3,
  CourageRefillBoxesUsedStatsKey = 4,
  TotalTokensEarnedStatsKey = 5,
  ExperienceSpentOnUpgradesStatsKey = 6,
  DailyBonusesAcquiredStatsKey = 7,
  HourlyBonusesAcquiredStatsKey = 8,
  MeshNetworkPowerOnTimeStatsKey = 9,
  ProfileStatsKeysCount = 10,
};

template <>
struct EnumNameTable<ProfileStatsKeys> {
  static constexpr std::string_view typeName = "ProfileStatsKeys";
  static constexpr bool hasCount = true;
  static constexpr std::array<std::string_view, 11> names = {
      "CurrentStageStatsKey",
      "MostReplayedStageStatsKey",
      "BatteriesUsedStatsKey",
      "CourageSpentStatsKey",
      "CourageRefillBoxesUsedStatsKey",
      "TotalTokensEarnedStatsKey",
      "ExperienceSpentOnUpgradesStatsKey",
      "DailyBonusesAcquiredStatsKey",
      "HourlyBonusesAcquiredStatsKey",
      "MeshNetworkPowerOnTimeStatsKey",
      "ProfileStatsKeysCount",
  };
};

static_assert(EnumMemberCount<ProfileStatsKeys>() == 10);

}  // namespace vexa
