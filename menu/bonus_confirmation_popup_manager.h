// The popup that confirms the choice of a bonus plate. Comes with the bonus screen.
#pragma once

#include <string_view>

#include "host/singleton.h"

namespace vexa {

class BonusConfirmationPopupManager : public host::Singleton<BonusConfirmationPopupManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.BonusConfirmationPopupManager";
  bool IsBuilt() const { return false; }
};

}  // namespace vexa
