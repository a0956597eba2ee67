// The request signature the backend uses to recognise the game's requests: the MD5 digest of the
// game id followed by the current UTC second minus a shared offset, as 32 lowercase hex digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa::net {

class RequestId {
 public:
  // Lowercase hex MD5 of arbitrary bytes (RFC 1321).
  static std::string Md5Hex(std::string_view bytes);
  // MD5 of gameId + decimal(nowUnixSeconds - offsetSeconds).
  static std::string Make(std::string_view gameId, int64_t nowUnixSeconds, int64_t offsetSeconds);
};

}  // namespace vexa::net
