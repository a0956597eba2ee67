#include "server/backup_check.h"

#include <exception>

#include "profile/base64.h"
#include "profile/profile_serializer.h"
#include "profile/profile_validator.h"

namespace vexa::server {

std::optional<std::string> BackupCheck::Problem(std::string_view text) {
  const auto bytes = vexa::Base64::Decode(text);
  if (!bytes) return "Profile is not Base64 text";
  if (bytes->size() > vexa::ProfileSerializer::kMaxBytes) return "Profile is larger than any profile";
  vexa::Profile profile;
  try {
    profile = vexa::ProfileSerializer::Deserialize(*bytes);
  } catch (const std::exception& e) {
    // Kept short: the answer is a one-line refusal, never an echo of the posted bytes.
    return "Profile is not a profile the game can read: " + std::string(e.what()).substr(0, 100);
  }
  // Without the game data the ranges are not known; what cannot be repaired still refuses it.
  const vexa::ProfileCheck check = vexa::ProfileValidator::Check(profile, vexa::ProfileLimits{});
  if (!check.accepted) return "Profile is not usable: " + check.error.substr(0, 100);
  return std::nullopt;
}

}  // namespace vexa::server
