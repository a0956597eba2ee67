// The popup that presents a prize received in the menu (a claimed bonus, the tokens mined while
// away) and counts it into the header. Its effect comes with the next piece of the menus; until
// then the header counts mined tokens in by itself and nothing calls the popup.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/base_popup_manager.h"
#include "menu/prize_info_dto.h"

namespace vexa {

class PrizePopupManager : public BasePopupManager<PrizePopupManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.PrizePopupManager";
  static constexpr std::string_view kTokensIcon = "Menu/Icons/Bonuses/ic-bonus-tokens";

  bool IsBuilt() const override { return false; }
  void ShowBonuses(const PrizeInfoDTO& prize);
  void ShowMining(uint64_t tokenCount);
};

}  // namespace vexa
