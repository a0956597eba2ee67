// The popup that presents a prize received in the menu (a claimed bonus, the tokens mined while
// away): the prize fades in, and its amount drains into the matching header figure, which counts
// up to the new total. A tap skips to the end; the popup closes when its effect has played.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/base_popup_manager.h"
#include "menu/prize_info_dto.h"

namespace vexa::host {
class Image;
}

namespace vexa {

class PrizePopupManager : public BasePopupManager<PrizePopupManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.PrizePopupManager";
  static constexpr std::string_view kTokensIcon = "Menu/Icons/Bonuses/ic-bonus-tokens";

  host::Ref<host::Image> prizeImage;
  host::Ref<host::Text> prizeCountText;
  host::Ref<host::Button> button;
  host::Ref<host::Image> backgroundImage;

  void Init() override;
  void ShowBonuses(const PrizeInfoDTO& prize);
  void ShowMining(uint64_t tokenCount);
  void ClosePanel() override;
  void OnTap();
};

}  // namespace vexa
