// Number and duration texts shown across the interface: digits grouped by three with a space
// ("999 999"), and clock durations "MM:SS" or "HH:MM:SS" (hours within a day).
#pragma once

#include <cstdint>
#include <string>

namespace vexa {

class IntExtension {
 public:
  static std::string ToFormatString(int32_t value);
  static std::string ToTimeFormatString(int32_t seconds);
};

}  // namespace vexa
