// The popup offered when Play is pressed without courage (a courage box, a refill for tokens).
// Its offers come with the next piece of the menus; without it Play simply does not start.
#pragma once

#include <string_view>

#include "menu/base_popup_manager.h"

namespace vexa {

class NoCouragePopUpManager : public BasePopupManager<NoCouragePopUpManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.NoCouragePopUpManager";

  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
