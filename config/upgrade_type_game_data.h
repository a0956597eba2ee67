// One upgrade type (a tab of the upgrade screen) with its upgrade objects in document order.
#pragma once

#include <string>
#include <vector>

#include "config/upgrade_object_game_data.h"

namespace vexa {

class UpgradeTypeGameData {
 public:
  explicit UpgradeTypeGameData(const GameDataStore& store) : store_(&store) {}

  void Deserialize(const RecordReader& obj);
  OrderedJson Serialize() const;

  const UpgradeParameterGameData* GetUpgradeParameterByKey(UpgradeParameterKeys key) const;
  bool NeedDrawAttention() const;

  const std::vector<UpgradeObjectGameData>& upgradeObjects() const { return upgradeObjects_; }

  std::string title;

 private:
  const GameDataStore* store_;
  std::vector<UpgradeObjectGameData> upgradeObjects_;
};

}  // namespace vexa
