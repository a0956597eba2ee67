/*
 * Loads a title and its upgrade objects from a record, writes both back, and answers key lookups
 * and the attention mark by asking the objects in document order.
 */
#include "config/upgrade_type_game_data.h"

namespace vexa {

void UpgradeTypeGameData::Deserialize(const RecordReader& obj) {
  title = obj.String("title");
  // Cleared first, so a second load replaces the objects instead of appending to them.
  upgradeObjects_.clear();
  for (const RecordReader& o : obj.ObjectArray("upgradeObjects")) {
    upgradeObjects_.emplace_back(*store_);
    upgradeObjects_.back().Deserialize(o);
  }
}

OrderedJson UpgradeTypeGameData::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  obj["title"] = title;
  OrderedJson objects = OrderedJson::array();
  for (const UpgradeObjectGameData& o : upgradeObjects_) objects.push_back(o.Serialize());
  obj["upgradeObjects"] = std::move(objects);
  return obj;
}

// The first object that has the key wins; nullptr when none does.
const UpgradeParameterGameData* UpgradeTypeGameData::GetUpgradeParameterByKey(UpgradeParameterKeys key) const {
  for (const UpgradeObjectGameData& o : upgradeObjects_) {
    if (const UpgradeParameterGameData* p = o.GetUpgradeParameterByKey(key)) return p;
  }
  return nullptr;
}

bool UpgradeTypeGameData::NeedDrawAttention() const {
  for (const UpgradeObjectGameData& o : upgradeObjects_) {
    if (o.NeedDrawAttention()) return true;
  }
  return false;
}

}  // namespace vexa
