// Decides whether a posted backup text is one the game can restore: strict Base64 of a profile
// file that the game's own reader opens and its checks accept (texts valid UTF-8, known
// enumerations). The server stores nothing else, so a code it hands out always restores.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexa::server {

class BackupCheck {
 public:
  // Nothing when the text restores; otherwise why not, in a few words.
  static std::optional<std::string> Problem(std::string_view text);
};

}  // namespace vexa::server
