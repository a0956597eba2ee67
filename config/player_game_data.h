// The hero himself: his boosts from the Jack upgrades, the courage cap, and the experience level
// table with its lookups (level reached for a total, progress toward the next level).
#pragma once

#include <cstdint>
#include <map>

#include "config/base_game_object.h"

namespace vexa {

class PlayerGameData : public BaseGameObject {
 public:
  static constexpr std::string_view kLevelTablePath = "GameData/UpgradeParameters/level_exp";

  using BaseGameObject::BaseGameObject;

  OrderedJson Serialize() const override;
  // Reads the record, then the level table through the reader's text loader.
  void Deserialize(const RecordReader& obj) override;

  float CriticalDamage() const { return P(UpgradeParameterKeys::JackCriticalDamageBoostKey); }
  float ExperienceBoost() const { return P(UpgradeParameterKeys::JackExperienceBoostKey); }
  float TokenBoost() const { return P(UpgradeParameterKeys::JackTokensBoostKey); }
  float MaxAdrenalinDuration() const { return P(UpgradeParameterKeys::JackAdrenalineBoostKey); }
  float PushBackForceBoost() const { return P(UpgradeParameterKeys::AmmoPushBackForceBoostKey); }
  int MaxCourage() const { return maxCourage; }

  // Empties the table and fills it from the level document; an absent document leaves it empty.
  // A level listed twice is a DataError.
  void LoadLevelExperiences(const TextLoader& texts);

  int MaxLevel() const { return static_cast<int>(levelExp_.size()); }
  // The experience needed to rise from level - 1 to level; 0 above the table.
  uint64_t GetExperienceRequiredForLevel(int level) const;
  // The total experience needed to reach level from level 1 (levels above the table count as the top).
  uint64_t GetTotalExpForLevel(int level) const;
  // The level reached with this total, or 0 at the top of the table.
  int GetLevelForTotalExperience(uint64_t totalExperience) const;
  // Progress from the reached level toward the next, 0 to 1; 1 at the top of the table.
  float GetPercentLevelForTotalExp(uint64_t totalExperience) const;

  int maxCourage = 0;

 private:
  uint64_t Entry(int level) const;

  std::map<int, uint64_t> levelExp_;
};

}  // namespace vexa
