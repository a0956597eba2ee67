// Float-to-integer conversions for values read from documents. Truncation toward zero as the
// documents define it, but saturating at the target's range and giving 0 for NaN, where a plain
// cast would be undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vexa {

inline int32_t SaturatingToInt32(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

inline uint64_t SaturatingToUInt64(float f) {
  if (std::isnan(f) || f <= 0.0f) return 0;
  if (f >= 18446744073709551616.0f) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(f);
}

inline int64_t SaturatingToInt64(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 9223372036854775808.0f) return std::numeric_limits<int64_t>::max();
  if (f <= -9223372036854775808.0f) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(f);
}

}  // namespace vexa
