// How a stage ended and what it paid, as the battle reports it once the rewards are paid and the
// statistics queued. The battle raises it on the engine's event hub like its other events; it is kept
// below the battle so that the finish screen can show it without knowing the battle.
#pragma once

#include <string>
#include <vector>

#include "config/level_result.h"

namespace vexa {

struct StageOutcome {
  LevelResult result = LevelResult::none;
  int stage = 0;
  int levelExperience = 0;
  int bonusExperience = 0;
  int levelCoins = 0;
  int bonusCoins = 0;
  int levelBatteries = 0;
  std::vector<std::string> perkSprites;  // the pictures of the perks won, in order
};

}  // namespace vexa
