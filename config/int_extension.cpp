#include "config/int_extension.h"

#include <cstdio>
#include <cstdlib>

namespace vexa {

std::string IntExtension::ToFormatString(int32_t value) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  // Widened so the most negative value has a magnitude.
  uint64_t magnitude = negative ? static_cast<uint64_t>(-static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

namespace {

// Two digits at least, with the sign in front for a negative part.
std::string D2(int64_t v) {
  char buf[32];
  if (v < 0) {
    std::snprintf(buf, sizeof buf, "-%02lld", static_cast<long long>(-v));
  } else {
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  }
  return buf;
}

}  // namespace

std::string IntExtension::ToTimeFormatString(int32_t seconds) {
  const int64_t total = seconds;
  // Truncating division keeps every part's sign with the duration's, as a clock duration does.
  const int64_t hours = (total / 3600) % 24;
  const int64_t minutes = (total / 60) % 60;
  const int64_t secs = total % 60;
  if (hours <= 0) return D2(minutes) + ":" + D2(secs);
  return D2(hours) + ":" + D2(minutes) + ":" + D2(secs);
}

}  // namespace vexa
