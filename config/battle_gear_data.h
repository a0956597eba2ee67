// The battle gear catalogue: the consumables in document order.
#pragma once

#include <vector>

#include "config/battle_gear_game_data.h"

namespace vexa {

class BattleGearData {
 public:
  explicit BattleGearData(const GameDataStore& store) : store_(&store) {}

  void Deserialize(const RecordReader& obj, std::string_view key);
  OrderedJson Serialize() const;

  const std::vector<BattleGearGameData>& GetBattleGearGameData() const { return battleGearGameData_; }
  // The first record of this type, or nullptr.
  const BattleGearGameData* GetBattleGearGameDataByType(BattleGearType type) const;

 private:
  const GameDataStore* store_;
  std::vector<BattleGearGameData> battleGearGameData_;
};

}  // namespace vexa
