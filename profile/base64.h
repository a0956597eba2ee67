// Strict Base64 of the standard alphabet with "=" padding and no line breaks, for the profile
// backup text. Decoding refuses anything else (other characters, missing or misplaced padding,
// stray bits in the last character) instead of guessing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // The bytes, or nothing when the text is not strict Base64.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace vexa
