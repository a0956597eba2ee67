// The secret codes under which profile backups are stored: drawn from the system's cryptographic
// generator, written in groups of an alphabet without look-alike letters, read back forgivingly
// (case, spaces, dashes, O for 0, I and L for 1) and kept in the database only as a digest.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexa::server {

class SecretCode {
 public:
  static constexpr int kSymbols = 15;  // 15 symbols of 5 bits: 75 bits of chance
  static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

  // "XXXXX-XXXXX-XXXXX". Throws std::runtime_error when the generator cannot deliver.
  static std::string Generate();
  // The canonical symbols of what a player typed, or nothing when it cannot be a code.
  static std::optional<std::string> Normalize(std::string_view typed);
  // SHA-256 of the canonical symbols (32 raw bytes): what the database keeps.
  static std::string Digest(std::string_view canonical);
};

}  // namespace vexa::server
