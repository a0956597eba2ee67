/*
 * Finds the first Retry-After line in a header block and turns its value into a wait. FromHeaders
 * walks the lines and hands the text after the colon to Parse, which tries plain seconds first and
 * then a fixed-width date measured against the given clock time. A value that fits neither form
 * gives an empty optional.
 */
#include "net/retry_after.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace vexa::net {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Digits only, at most `width` of them when width > 0; none or anything else is no number.
std::optional<int64_t> Number(std::string_view s, size_t width = 0) {
  // The cap of 12 digits keeps n far below the int64_t limit, so the multiplication below cannot
  // overflow.
  if (s.empty() || (width > 0 && s.size() != width) || s.size() > 12) return std::nullopt;
  int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
  // 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// "Sun, 06 Nov 1994 08:49:37 GMT" as seconds since 1970.
std::optional<int64_t> ImfDate(std::string_view s) {
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The length is tested first, so the fixed positions read here and below lie inside the text.
  if (s.size() != 29 || s[3] != ',' || s[4] != ' ' || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' ||
      s[19] != ':' || s[22] != ':' || s.substr(25) != " GMT")
    return std::nullopt;
  const auto day = Number(s.substr(5, 2), 2), year = Number(s.substr(12, 4), 4);
  const auto hour = Number(s.substr(17, 2), 2), minute = Number(s.substr(20, 2), 2), second = Number(s.substr(23, 2), 2);
  int month = 0;
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (s.substr(8, 3) == kMonths[i]) month = static_cast<int>(i) + 1;
  if (!day || !year || !hour || !minute || !second || month == 0 || *day < 1 || *day > 31 || *hour > 23 ||
      *minute > 59 || *second > 60)
    return std::nullopt;
  return DaysFromCivil(*year, month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

}  // namespace

std::optional<std::chrono::seconds> RetryAfter::Parse(std::string_view value, std::chrono::system_clock::time_point now) {
  value = Trim(value);
  // "0" gives a wait of zero seconds, which differs from the empty result of a date equal to now.
  if (auto seconds = Number(value)) return std::chrono::seconds(*seconds);
  const auto at = ImfDate(value);
  if (!at) return std::nullopt;
  const int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  if (*at <= nowSeconds) return std::nullopt;
  return std::chrono::seconds(*at - nowSeconds);
}

std::optional<std::chrono::seconds> RetryAfter::FromHeaders(std::string_view headers,
                                                            std::chrono::system_clock::time_point now) {
  while (!headers.empty()) {
    const size_t end = headers.find('\n');
    std::string_view line = headers.substr(0, end);
    // The rest is advanced before the line is examined, so the continue below cannot loop on the
    // same line; a last line without a newline leaves it empty.
    headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !SameName(Trim(line.substr(0, colon)), "Retry-After")) continue;
    // The search ends here even when the value cannot be read. The "\r" of a CRLF ending is still
    // attached and is trimmed by Parse.
    return Parse(line.substr(colon + 1), now);
  }
  return std::nullopt;
}

}  // namespace vexa::net
