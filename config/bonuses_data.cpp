/*
 * Loads and writes the prize catalogue and filters it for the current player. The stage and the
 * grenade records are looked up on each call, so the result can change as the player advances.
 */
#include "config/bonuses_data.h"

#include "config/game_data_store.h"
#include "config/profile_source.h"

namespace vexa {

void BonusesData::Deserialize(const RecordReader& obj, std::string_view key) {
  bonusesGameData_.clear();
  for (const RecordReader& b : obj.ObjectArray(key)) {
    bonusesGameData_.emplace_back();
    bonusesGameData_.back().Deserialize(b);
  }
}

OrderedJson BonusesData::Serialize() const {
  OrderedJson arr = OrderedJson::array();
  for (const BonusGameData& b : bonusesGameData_) arr.push_back(b.Serialize());
  return arr;
}

// Returns pointers into the catalogue, in document order; they are valid only until the next
// Deserialize, which clears it.
std::vector<const BonusGameData*> BonusesData::GetBonusesGameData() const {
  const int stage = store_->profile().PlayerStage();
  const GameObjectsData& g = store_->gameObjects();
  std::vector<const BonusGameData*> out;
  for (const BonusGameData& b : bonusesGameData_) {
    // A grenade unlocked at stage 4 is skipped at stage 3 and kept from stage 4 on. Prizes of
    // other kinds pass unfiltered.
    if (b.type == BonusType::EMPGrenade && stage < g.EMPGrenades().availableFromStage) continue;
    if (b.type == BonusType::ExplosionGrenade && stage < g.ExplosionGrenades().availableFromStage) continue;
    out.push_back(&b);
  }
  return out;
}

}  // namespace vexa
