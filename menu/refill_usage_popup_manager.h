// The popup that confirms using a stored courage box. Comes with the next piece of the menus.
#pragma once

#include <string_view>

#include "menu/base_popup_manager.h"

namespace vexa {

class RefillUsagePopupManager : public BasePopupManager<RefillUsagePopupManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.RefillUsagePopupManager";

  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
