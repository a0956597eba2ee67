// The twelve one-time tutorials of the battle; the numbers index the profile's tutorial flags.
#pragma once

#include <cstdint>

namespace vexa {

enum class TutorialType : int32_t {
  tapenemy = 0,
  reload = 1,
  rifleavailable = 2,
  rocketavailable = 3,
  grenadeavailable = 4,
  ramavailable = 5,
  empavaiable = 6,
  airsupportavailable = 7,
  meshglassesavailable = 8,
  batteriesavailable = 9,
  hotreload = 10,
  noammo = 11,
};

}  // namespace vexa
