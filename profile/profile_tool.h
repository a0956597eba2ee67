// The support and debugging tool behind "vexa profile show FILE" and "vexa profile write [--partial]
// JSON FILE": a profile file as one JSON object (fields named as in the record, enumerations by name,
// playerName null when absent) and back. Writing keeps the file it replaces as FILE.bak and refuses a
// document that leaves fields out unless told --partial. A bad file or document gives a clear error
// and exit status 1; nothing is left half-written.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/profile.h"

namespace vexa {

class ProfileTool {
 public:
  // args are the words after "profile": {"show", FILE} or {"write", [--partial,] JSON, FILE}.
  // Returns 0 on success, 1 for a bad file or document, 2 for a usage error.
  static int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err);

  static nlohmann::ordered_json ToJson(const Profile& profile);
  // Fields left out keep the values of a new profile (and are listed in `missing` by their path);
  // unknown fields and values of the wrong type or range are refused with std::runtime_error naming
  // the field.
  static Profile FromJson(const nlohmann::ordered_json& json, std::vector<std::string>* missing = nullptr);
};

// The entry point app/ main calls for "vexa profile ...", with the words after "profile".
int RunProfileTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace vexa
