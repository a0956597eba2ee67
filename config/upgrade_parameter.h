// One level of an upgrade parameter's table: the value at that level, its display texts, the stage
// from which the level can be bought and its price.
#pragma once

#include <cstdint>
#include <string>

namespace vexa {

struct UpgradeParameter {
  float value = 0.0f;
  std::string currentValueDisplayString;
  std::string deltaDisplayString;
  std::string deltaPrevValueDisplayString;
  int stageRequirement = 0;
  uint64_t experiencePrice = 0;
  uint64_t tokensPrice = 0;
  uint64_t batteriesPrice = 0;
};

}  // namespace vexa
