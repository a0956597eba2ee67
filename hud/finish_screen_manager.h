// The finish screen that shows a stage's results and returns to the menu. Shape only: the universe
// starts it as the last step of its game over; the screen itself comes with the in-level interface.
#pragma once

#include <string_view>

#include "battle/level/level_result.h"
#include "host/singleton.h"

namespace vexa {

class FinishScreenManager : public host::Singleton<FinishScreenManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.FinishScreenManager";

  void GameOver(LevelResult /*result*/) {}
  void SwitchToUpgradeMenu() {}
};

}  // namespace vexa
