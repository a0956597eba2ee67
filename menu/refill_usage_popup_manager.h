// A small confirmation popup for a courage refill that the menu toolkit offers: its play button
// runs the refill it was given and closes the popup as Back does.
#pragma once

#include <functional>
#include <string_view>

#include "menu/base_popup_manager.h"

namespace vexa {

class RefillUsagePopupManager : public BasePopupManager<RefillUsagePopupManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.RefillUsagePopupManager";
  using RefillCourage = std::function<void()>;

  RefillCourage refillCourage;

  void Init() override;
};

}  // namespace vexa
