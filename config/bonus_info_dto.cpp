#include "config/bonus_info_dto.h"

#include <limits>

namespace vexa {

namespace {

// A count of choices for the generator: none when the range is empty or reversed.
uint32_t Choices(uint64_t low, uint64_t high) {
  if (high <= low) return 0;
  const uint64_t span = high - low;
  return span > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                     : static_cast<uint32_t>(span);
}

}  // namespace

uint64_t BonusInfoDTO::Value() {
  if (drawn) return value;
  drawn = true;
  if (minValue > 9 && maxValue > 9) {
    const uint64_t lowTens = minValue / 10;
    value = 10 * (lowTens + rng.Below(Choices(lowTens, maxValue / 10)));
  } else {
    value = minValue + rng.Below(Choices(minValue, maxValue));
  }
  return value;
}

}  // namespace vexa
