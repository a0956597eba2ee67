// A profile held in plain fields: the starting profile (every level 1, stage 1, nothing selected)
// until changed. Serves the store before a profile is attached, tools such as the parameter dump,
// and tests that set levels and perks directly.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "config/profile_source.h"

namespace vexa {

// Answers each profile question straight from a public field, so a caller changes the profile by
// writing the fields or through SetLevel and Select, and the next reading sees the new value.
// Level and attention lookups tolerate a key outside their table, while SetLevel throws on one.
class FixedProfileSource : public ProfileSource {
 public:
  static constexpr int kParameterCount = static_cast<int>(UpgradeParameterKeys::UpgradeParameterKeysCount);
  static constexpr int kPerkCount = static_cast<int>(ProfilePerkKeys::ProfilePerkKeysCount);

  // The braces on upgradeLevels zero it, so this fill is what makes every parameter start at level
  // 1.
  FixedProfileSource() { upgradeLevels.fill(1); }

  std::array<int, kParameterCount> upgradeLevels{};
  std::vector<ProfilePerkKeys> selectedPerks;
  int playerStage = 1;
  uint64_t playerExperience = 0;
  uint64_t playerTokens = 0;
  uint64_t playerBatteries = 0;
  int playerCourage = 5;
  int explosionGrenadeQuantity = 0;
  int empGrenadeQuantity = 0;
  std::array<bool, kParameterCount> upgradeParamAttention{};
  std::array<bool, kPerkCount> perksAttention{};

  // at() throws std::out_of_range for the count sentinel and for a negative key, which turns into
  // a huge index. The level itself is stored unchecked.
  void SetLevel(UpgradeParameterKeys key, int level) { upgradeLevels.at(Index(key)) = level; }
  // Selecting a perk twice stores it twice. IsPerkSelected answers the same either way, but
  // deselecting then means erasing both entries.
  void Select(ProfilePerkKeys key) { selectedPerks.push_back(key); }

  int UpgradeLevel(UpgradeParameterKeys key) const override {
    // The count sentinel or any other number outside the table reads as level 0, below the
    // starting level of 1, instead of indexing past the array.
    const int i = Index(key);
    return i >= 0 && i < kParameterCount ? upgradeLevels[static_cast<std::size_t>(i)] : 0;
  }
  bool IsPerkSelected(ProfilePerkKeys key) const override {
    return std::find(selectedPerks.begin(), selectedPerks.end(), key) != selectedPerks.end();
  }
  int PlayerStage() const override { return playerStage; }
  uint64_t PlayerExperience() const override { return playerExperience; }
  uint64_t PlayerTokens() const override { return playerTokens; }
  uint64_t PlayerBatteries() const override { return playerBatteries; }
  int PlayerCourage() const override { return playerCourage; }
  int ExplosionGrenadeQuantity() const override { return explosionGrenadeQuantity; }
  int EmpGrenadeQuantity() const override { return empGrenadeQuantity; }
  bool UpgradeParamAttentionSeen(UpgradeParameterKeys key) const override {
    const int i = Index(key);
    return i >= 0 && i < kParameterCount && upgradeParamAttention[static_cast<std::size_t>(i)];
  }
  bool PerkAttentionSeen(ProfilePerkKeys key) const override {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kPerkCount && perksAttention[static_cast<std::size_t>(i)];
  }

 private:
  static int Index(UpgradeParameterKeys key) { return static_cast<int>(key); }
};

}  // namespace vexa
