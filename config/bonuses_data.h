// The prize catalogue shared by the daily and hourly bonus. Grenade prizes are left out until the
// player's stage has reached that grenade kind.
#pragma once

#include <vector>

#include "config/bonus_game_data.h"

namespace vexa {

class GameDataStore;

class BonusesData {
 public:
  using BonusType = vexa::BonusType;

  explicit BonusesData(const GameDataStore& store) : store_(&store) {}

  void Deserialize(const RecordReader& obj, std::string_view key);
  OrderedJson Serialize() const;

  std::vector<const BonusGameData*> GetBonusesGameData() const;
  const std::vector<BonusGameData>& bonusesGameData() const { return bonusesGameData_; }

 private:
  const GameDataStore* store_;
  std::vector<BonusGameData> bonusesGameData_;
};

}  // namespace vexa
