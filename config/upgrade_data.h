// The upgrade catalogue: the five upgrade types in UpgradeTypeKey order, the parameter look-up by
// key (first match in document order) and the attention marks of the upgrade screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/upgrade_type_game_data.h"
#include "config/upgrade_type_key.h"

namespace vexa {

class UpgradeData {
 public:
  explicit UpgradeData(const GameDataStore& store) : store_(&store) {}

  // Reads the array of upgrade types under `key` of obj.
  void Deserialize(const RecordReader& obj, std::string_view key);
  OrderedJson Serialize() const;

  // The objects of the type at this position; empty when the document has no such type.
  const std::vector<UpgradeObjectGameData>& GetUpgradeData(UpgradeTypeKey key) const;
  std::string GetUpgradeTitleByKey(UpgradeTypeKey key) const;
  const UpgradeParameterGameData* GetUpgradeParameterByKey(UpgradeParameterKeys key) const;
  bool NeedDrawAttentionByTypeKey(UpgradeTypeKey key) const;
  bool NeedDrawAttentionForAnyUpgrade() const;

  const std::vector<UpgradeTypeGameData>& upgradeTypes() const { return upgradeTypes_; }

 private:
  const UpgradeTypeGameData* TypeAt(UpgradeTypeKey key) const;

  const GameDataStore* store_;
  std::vector<UpgradeTypeGameData> upgradeTypes_;
  // First parameter per key in document order; the catalogue never changes after loading.
  std::array<const UpgradeParameterGameData*, static_cast<std::size_t>(UpgradeParameterKeys::UpgradeParameterKeysCount)>
      byKey_{};
};

}  // namespace vexa
