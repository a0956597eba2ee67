// One upgrade object (a weapon, a device, an ability) and its parameters in document order. Its
// tile is locked until the player's stage reaches the first stage of the record its type names.
#pragma once

#include <string>
#include <vector>

#include "config/profile_upgrade_object_type.h"
#include "config/upgrade_parameter_game_data.h"

namespace vexa {

class UpgradeObjectGameData {
 public:
  explicit UpgradeObjectGameData(const GameDataStore& store) : store_(&store) {}

  void Deserialize(const RecordReader& obj);
  OrderedJson Serialize() const;

  // The first parameter with this key, or nullptr.
  const UpgradeParameterGameData* GetUpgradeParameterByKey(UpgradeParameterKeys key) const;

  int AvailableFromStage() const;
  bool IsAvailableFromStage() const;
  std::string MinAvailableStageRequirement() const { return std::to_string(AvailableFromStage()); }
  bool NeedDrawAttention() const;

  const std::vector<UpgradeParameterGameData>& upgradeParams() const { return upgradeParams_; }

  std::string title;
  std::string description;
  ProfileUpgradeObjectType objectType = ProfileUpgradeObjectType::GunUpgradeObjectType;

 private:
  const GameDataStore* store_;
  std::vector<UpgradeParameterGameData> upgradeParams_;
};

}  // namespace vexa
