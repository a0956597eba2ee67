// The wait a busy server names in its Retry-After header, read from a reply's header block as the
// browser's fetch hands it over (libcurl reads the header on its own). The header gives either
// seconds or an HTTP date; a date is turned into the seconds left from `now`, none if it passed.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace vexa::net {

class RetryAfter {
 public:
  // "name: value" lines separated by CRLF or LF; names in any case. The first Retry-After counts.
  static std::optional<std::chrono::seconds> FromHeaders(std::string_view headers,
                                                         std::chrono::system_clock::time_point now);
  // One header value: delta-seconds ("120") or an IMF date ("Sun, 06 Nov 1994 08:49:37 GMT").
  static std::optional<std::chrono::seconds> Parse(std::string_view value, std::chrono::system_clock::time_point now);
};

}  // namespace vexa::net
