// The bonus screen (daily or hourly plates). Its plates come with the next piece of the menus;
// the pre-game screen already sets the counter it opens for.
#pragma once

#include <string_view>

#include "menu/base_menu_manager.h"
#include "profile/counter_manager.h"

namespace vexa {

class BonusManager : public BaseMenuManager<BonusManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.BonusManager";
  CounterManager::CounterType counterType = CounterManager::CounterType::typeDaily;
  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
