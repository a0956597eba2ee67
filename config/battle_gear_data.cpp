/*
 * Rebuilds the consumables from an array in the document, writes them back in the same order and
 * finds one by a linear scan on its type.
 */
#include "config/battle_gear_data.h"

namespace vexa {

void BattleGearData::Deserialize(const RecordReader& obj, std::string_view key) {
  // A reload replaces the records, so pointers handed out by the type lookup are invalid
  // afterwards.
  battleGearGameData_.clear();
  for (const RecordReader& g : obj.ObjectArray(key)) {
    battleGearGameData_.emplace_back(*store_);
    battleGearGameData_.back().Deserialize(g);
  }
}

OrderedJson BattleGearData::Serialize() const {
  OrderedJson arr = OrderedJson::array();
  for (const BattleGearGameData& g : battleGearGameData_) arr.push_back(g.Serialize());
  return arr;
}

const BattleGearGameData* BattleGearData::GetBattleGearGameDataByType(BattleGearType type) const {
  for (const BattleGearGameData& g : battleGearGameData_) {
    if (g.type == type) return &g;
  }
  return nullptr;
}

}  // namespace vexa
