// One prize handed out in the menu (a claimed bonus, the tokens mined while away): its icon,
// caption, kind and amount. StartValue is the player's amount of that resource before the prize.
#pragma once

#include <cstdint>
#include <string>

#include "config/bonus_type.h"

namespace vexa {

struct PrizeInfoDTO {
  std::string sprite;
  std::string text;
  BonusType type = BonusType::None;
  uint64_t value = 0;

  uint64_t StartValue() const;
};

}  // namespace vexa
