#include "menu/prize_popup_manager.h"

#include <string>

#include "host/log.h"

namespace vexa {

// Not built yet: a call is a wiring fault worth seeing, never a silent success.
void PrizePopupManager::ShowBonuses(const PrizeInfoDTO& prize) {
  host::LogWarning("The prize popup is not built yet: prize \"" + prize.text + "\" not shown");
}

void PrizePopupManager::ShowMining(uint64_t tokenCount) {
  host::LogWarning("The prize popup is not built yet: " + std::to_string(tokenCount) + " mined tokens not shown");
}

}  // namespace vexa
