// One upgrade parameter and its level table. Levels count from 1 (entry 0); the top level is the
// table's size. Every property reads the current profile, so a bought level shows at once. Past the
// top of the table the next-level answers are 0 or empty; callers test IsMaxedOut first.
#pragma once

#include <string>
#include <vector>

#include "config/json_writing.h"
#include "config/record_reader.h"
#include "config/upgrade_parameter.h"
#include "config/upgrade_parameter_keys.h"

namespace vexa {

class GameDataStore;

class UpgradeParameterGameData {
 public:
  static constexpr std::string_view kTableFolder = "GameData/UpgradeParameters/";
  static constexpr std::string_view kIconFolder = "Menu/Icons/Upgrades/";

  explicit UpgradeParameterGameData(const GameDataStore& store) : store_(&store) {}

  // Reads the keys, then the table "GameData/UpgradeParameters/" + file name; an absent table
  // leaves the parameter without levels.
  void Deserialize(const RecordReader& obj);
  OrderedJson Serialize() const;

  int UpgradeLevel() const;
  bool IsValuesExists() const;
  bool IsMaxedOut() const;
  // The value at the current level, read at the top entry past the top of the table. A parameter
  // with an empty table is a packaging fault (DataError).
  float CurrentValue() const;
  std::string CurrentValueDisplayString() const;
  std::string DeltaDisplayString() const;
  std::string DeltaDisplayStringForNextLevel() const;
  uint64_t ExperiencePriceForNextLevel() const;
  uint64_t TokenPriceForNextLevel() const;
  uint64_t BatteryPriceForNextLevel() const;
  int StageRequirementForNextLevel() const;
  int StageRequirement() const;
  int BeginStageRequirement() const;
  bool IsAvailableByBeginStage() const;
  bool IsAvailableResourceForUpgrade() const;
  bool IsAvailableNewUpgrade() const;
  bool NeedDrawAttention() const;

  const std::vector<UpgradeParameter>& parameterValues() const { return parameterValues_; }
  // Picture resources ("Menu/Icons/Upgrades/" + icon [+ "-selected"]); empty when there is no icon.
  const std::string& iconPath() const { return iconPath_; }
  const std::string& selectedIconPath() const { return selectedIconPath_; }
  const std::string& tableDocument() const { return tableDocument_; }

  std::string title;
  std::string description;
  UpgradeParameterKeys key = UpgradeParameterKeys::GunDamageKey;
  std::string icon;
  std::string upgradeParameterFileName;

 private:
  // The profile's level kept within the table, for the readings of the current value.
  int TableLevel() const;
  // Entry i counted from 0, or nullptr outside the table.
  const UpgradeParameter* Entry(int i) const;
  void LoadTable(const RecordReader& obj);

  const GameDataStore* store_;
  std::vector<UpgradeParameter> parameterValues_;
  std::string iconPath_;
  std::string selectedIconPath_;
  std::string tableDocument_;
};

}  // namespace vexa
