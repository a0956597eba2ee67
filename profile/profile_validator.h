// Checks every profile that is loaded or restored before it becomes current: missing map keys get
// their starting values, out-of-range counts are brought back into range, and what cannot be
// repaired (an enumeration number this game does not know) refuses the profile.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "profile/profile.h"

namespace vexa {

// What the configuration says about the ranges; a value of 0 (or an absent key) means "not known",
// as in the profile tool, which runs without the game data.
struct ProfileLimits {
  int maxCourage = 0;
  // The game's ceiling on the currency balances (Profile::kMaxBalance). The profile tool and the
  // backend's backup check leave it unknown: they show and keep a file's values whatever they are.
  uint64_t maxBalance = 0;
  std::map<int, int> upgradeLevelCounts;  // UpgradeParameterKeys -> entries in the parameter's table
  // The grenade stock limits at the profile's own (already checked) upgrade levels; absent: not known.
  struct GrenadeStocks {
    int explosion = 0;
    int emp = 0;
  };
  std::function<GrenadeStocks(const Profile&)> grenadeStocks;
};

struct ProfileCheck {
  bool accepted = false;
  std::vector<std::string> repairs;  // one line per repaired field
  std::string error;                 // why the profile was refused
};

class ProfileValidator {
 public:
  // Repairs `profile` in place; on refusal the profile may be partly repaired and must be dropped.
  static ProfileCheck Check(Profile& profile, const ProfileLimits& limits);
};

}  // namespace vexa
