/*
 * Brings a profile into the ranges the game can work with, in place. Unknown enumeration numbers
 * are tested first and end the check before a value has been changed. After that, missing map keys
 * are filled in, then upgrade levels, perk uses, grenade stocks, balances and courage are clamped,
 * and each change is noted in the repairs. The order matters: the grenade limits are computed from
 * the profile itself, so its upgrade levels must be valid by then.
 */
#include "profile/profile_validator.h"

#include <algorithm>

namespace vexa {

namespace {

// Walks the keys 0 to count - 1; emplace leaves a key that is already there untouched, so only the
// gaps take the start value. Keys outside that range stay in the map.
template <class V>
void FillKeys(std::map<int32_t, V>& map, int count, V start, const char* name, std::vector<std::string>& repairs) {
  int added = 0;
  for (int key = 0; key < count; ++key) {
    if (map.emplace(key, start).second) ++added;
  }
  if (added > 0) repairs.push_back(std::string(name) + ": " + std::to_string(added) + " missing keys set to their starting value");
}

void AtLeastZero(int32_t& value, const std::string& name, std::vector<std::string>& repairs) {
  if (value >= 0) return;
  repairs.push_back(name + ": " + std::to_string(value) + " raised to 0");
  value = 0;
}

}  // namespace

ProfileCheck ProfileValidator::Check(Profile& p, const ProfileLimits& limits) {
  // accepted starts false, so the early returns below refuse the profile without setting it.
  ProfileCheck check;
  if (!IsKnownGameMode(static_cast<int32_t>(p.gameMode))) {
    check.error = "gameMode " + std::to_string(static_cast<int32_t>(p.gameMode)) + " is not a known game mode";
    return check;
  }
  if (!IsKnownGrenadeType(static_cast<int32_t>(p.equippedGrenadeType))) {
    check.error = "equippedGrenadeType " + std::to_string(static_cast<int32_t>(p.equippedGrenadeType)) +
                  " is not a known grenade type";
    return check;
  }

  auto& repairs = check.repairs;
  // The keys are filled before the range checks, so the loops further down cover the added ones
  // too.
  FillKeys<int32_t>(p.upgradeLevels, Profile::kUpgradeParameterCount, 1, "upgradeLevels", repairs);
  FillKeys<bool>(p.upgradeParamAttention, Profile::kUpgradeParameterCount, false, "upgradeParamAttention", repairs);
  FillKeys<bool>(p.perksAttention, Profile::kPerkCount, false, "perksAttention", repairs);
  FillKeys<bool>(p.upgradeParamLockAnimation, Profile::kUpgradeParameterCount, false, "upgradeParamLockAnimation", repairs);
  FillKeys<bool>(p.battleGearLockAnimation, Profile::kBattleGearCount, false, "battleGearLockAnimation", repairs);
  FillKeys<int32_t>(p.perks, Profile::kPerkCount, 3, "perks", repairs);
  FillKeys<int32_t>(p.generalStats, Profile::kGeneralStatsCount, 1, "generalStats", repairs);

  // Levels count from 1 and index the parameter's table: a level outside it has no value to read.
  for (auto& [key, level] : p.upgradeLevels) {
    const auto table = limits.upgradeLevelCounts.find(key);
    const int top = table == limits.upgradeLevelCounts.end() ? 0 : table->second;
    // A top of 0 means the table size is not known, and then only the lower bound of 1 holds. With
    // a table of 10, level 12 becomes 10 and level 0 becomes 1; without one, 12 stays 12 and -3
    // becomes 1.
    const int fixed = std::max(1, top > 0 ? std::min(level, top) : level);
    if (fixed != level) {
      repairs.push_back("upgradeLevels[" + std::to_string(key) + "]: " + std::to_string(level) + " set to " + std::to_string(fixed));
      level = fixed;
    }
  }
  for (auto& [key, uses] : p.perks) AtLeastZero(uses, "perks[" + std::to_string(key) + "]", repairs);
  AtLeastZero(p.explosionGrenadeQuantity, "explosionGrenadeQuantity", repairs);
  AtLeastZero(p.empGrenadeQuantity, "empGrenadeQuantity", repairs);
  if (limits.grenadeStocks) {
    // A stock above its limit would let the battle throw grenades the gear cannot carry.
    const ProfileLimits::GrenadeStocks top = limits.grenadeStocks(p);
    auto cap = [&](int32_t& stock, int limit, const char* name) {
      if (stock <= limit) return;
      repairs.push_back(std::string(name) + ": " + std::to_string(stock) + " lowered to the stock limit " + std::to_string(limit));
      stock = limit;
    };
    // A negative limit counts as 0, or the cap would push the stock below zero again.
    cap(p.explosionGrenadeQuantity, std::max(0, top.explosion), "explosionGrenadeQuantity");
    cap(p.empGrenadeQuantity, std::max(0, top.emp), "empGrenadeQuantity");
  }
  if (limits.maxBalance > 0) {
    // A balance above the ceiling (a file written before there was one, or edited) would be the
    // one sum the saturating additions never reach; it is brought down to it.
    auto ceiling = [&](uint64_t& balance, const char* name) {
      if (balance <= limits.maxBalance) return;
      repairs.push_back(std::string(name) + ": " + std::to_string(balance) + " lowered to the ceiling " +
                        std::to_string(limits.maxBalance));
      balance = limits.maxBalance;
    };
    ceiling(p.playerExperience, "playerExperience");
    ceiling(p.totalPlayerExperience, "totalPlayerExperience");
    ceiling(p.playerTokens, "playerTokens");
    ceiling(p.playerBatteries, "playerBatteries");
  }
  AtLeastZero(p.courageBoxCount, "courageBoxCount", repairs);
  AtLeastZero(p.playerCourage, "playerCourage", repairs);
  // Without the test for a positive cap, an unknown limit of 0 would wipe the player's courage.
  if (limits.maxCourage > 0 && p.playerCourage > limits.maxCourage) {
    repairs.push_back("playerCourage: " + std::to_string(p.playerCourage) + " lowered to the cap " + std::to_string(limits.maxCourage));
    p.playerCourage = limits.maxCourage;
  }
  check.accepted = true;
  return check;
}

}  // namespace vexa
