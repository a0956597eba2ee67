/*
 * Holds one upgrade object's texts and parameters and answers lock and attention questions from
 * the live profile. The stage lock goes from objectType to the equipment record found in the
 * store, then compares that record's first stage with the player's.
 */
#include "config/upgrade_object_game_data.h"

#include "config/game_data_store.h"
#include "config/profile_source.h"

namespace vexa {

void UpgradeObjectGameData::Deserialize(const RecordReader& obj) {
  title = obj.String("title");
  description = obj.String("description");
  objectType = obj.Enum<ProfileUpgradeObjectType>("objectType");
  // Loading again replaces the list, so pointers handed out earlier by GetUpgradeParameterByKey
  // are no longer valid.
  upgradeParams_.clear();
  for (const RecordReader& p : obj.ObjectArray("upgradeParams")) {
    upgradeParams_.emplace_back(*store_);
    upgradeParams_.back().Deserialize(p);
  }
}

OrderedJson UpgradeObjectGameData::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  obj["title"] = title;
  obj["description"] = description;
  obj["objectType"] = std::string(EnumName(objectType));
  OrderedJson params = OrderedJson::array();
  for (const UpgradeParameterGameData& p : upgradeParams_) params.push_back(p.Serialize());
  obj["upgradeParams"] = std::move(params);
  return obj;
}

const UpgradeParameterGameData* UpgradeObjectGameData::GetUpgradeParameterByKey(UpgradeParameterKeys key) const {
  for (const UpgradeParameterGameData& p : upgradeParams_) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

int UpgradeObjectGameData::AvailableFromStage() const {
  const BaseGameObject* record = store_->gameObjects().ForUpgradeObjectType(objectType);
  // A type without a record counts as stage 0, so it adds no lock for a player at stage 0 or
  // above.
  return record ? record->availableFromStage : 0;
}

bool UpgradeObjectGameData::IsAvailableFromStage() const {
  return store_->profile().PlayerStage() >= AvailableFromStage();
}

bool UpgradeObjectGameData::NeedDrawAttention() const {
  for (const UpgradeParameterGameData& p : upgradeParams_) {
    // One parameter is enough; the object's own stage lock is not consulted here.
    if (p.NeedDrawAttention()) return true;
  }
  return false;
}

}  // namespace vexa
