/*
 * Creates the twelve records once, then fills and writes them by walking the classes in enum
 * order, with the class number indexing both the records and their document keys.
 */
#include "config/enemies_data.h"

namespace vexa {

EnemiesData::EnemiesData(const GameDataStore& store) {
  for (int i = 0; i < kClassCount; ++i) {
    // Classes from weakRocketShooter on get the larger rocket record, so the rocket classes must
    // stay last in the enum; Rocket() relies on this.
    if (i >= static_cast<int>(EnemyClass::weakRocketShooter)) {
      records_[static_cast<std::size_t>(i)] = std::make_unique<BaseRocketEnemyGameData>(store);
    } else {
      records_[static_cast<std::size_t>(i)] = std::make_unique<BaseEnemyGameData>(store);
    }
  }
}

void EnemiesData::Deserialize(const RecordReader& obj) {
  // Without this, a second load would leave 24 entries, each record listed twice.
  allEnemy_.clear();
  for (int i = 0; i < kClassCount; ++i) {
    BaseEnemyGameData& record = *records_[static_cast<std::size_t>(i)];
    record.Deserialize(obj.Object(kRecordKeys[static_cast<std::size_t>(i)]));
    allEnemy_.push_back(&record);
  }
}

OrderedJson EnemiesData::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  for (int i = 0; i < kClassCount; ++i) {
    obj[std::string(kRecordKeys[static_cast<std::size_t>(i)])] = records_[static_cast<std::size_t>(i)]->Serialize();
  }
  return obj;
}

}  // namespace vexa
