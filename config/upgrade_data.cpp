/*
 * Loads the upgrade types, indexes their parameters by key and answers look-ups by type or by
 * parameter. The types are filled completely before the index is built, because byKey_ holds
 * pointers into them that a growing vector could invalidate.
 */
#include "config/upgrade_data.h"

namespace vexa {

void UpgradeData::Deserialize(const RecordReader& obj, std::string_view key) {
  upgradeTypes_.clear();
  for (const RecordReader& t : obj.ObjectArray(key)) {
    upgradeTypes_.emplace_back(*store_);
    upgradeTypes_.back().Deserialize(t);
  }
  byKey_.fill(nullptr);
  // The first hit in document order wins: a key under the second and the fourth type resolves to
  // the second. A key found nowhere stays null.
  for (std::size_t k = 0; k < byKey_.size(); ++k) {
    for (const UpgradeTypeGameData& t : upgradeTypes_) {
      if (const UpgradeParameterGameData* p = t.GetUpgradeParameterByKey(static_cast<UpgradeParameterKeys>(k))) {
        byKey_[k] = p;
        break;
      }
    }
  }
}

OrderedJson UpgradeData::Serialize() const {
  OrderedJson arr = OrderedJson::array();
  for (const UpgradeTypeGameData& t : upgradeTypes_) arr.push_back(t.Serialize());
  return arr;
}

const UpgradeTypeGameData* UpgradeData::TypeAt(UpgradeTypeKey key) const {
  const int i = static_cast<int>(key);
  // The key is the position in the document, so with three types loaded, positions 3 and 4 give
  // null.
  if (i < 0 || i >= static_cast<int>(upgradeTypes_.size())) return nullptr;
  return &upgradeTypes_[static_cast<std::size_t>(i)];
}

const std::vector<UpgradeObjectGameData>& UpgradeData::GetUpgradeData(UpgradeTypeKey key) const {
  // Static, so the returned reference stays valid when the type does not exist.
  static const std::vector<UpgradeObjectGameData> kNone;
  const UpgradeTypeGameData* t = TypeAt(key);
  return t ? t->upgradeObjects() : kNone;
}

std::string UpgradeData::GetUpgradeTitleByKey(UpgradeTypeKey key) const {
  const UpgradeTypeGameData* t = TypeAt(key);
  return t ? t->title : std::string();
}

const UpgradeParameterGameData* UpgradeData::GetUpgradeParameterByKey(UpgradeParameterKeys key) const {
  const int i = static_cast<int>(key);
  if (i < 0 || i >= static_cast<int>(byKey_.size())) return nullptr;
  return byKey_[static_cast<std::size_t>(i)];
}

bool UpgradeData::NeedDrawAttentionByTypeKey(UpgradeTypeKey key) const {
  const UpgradeTypeGameData* t = TypeAt(key);
  return t && t->NeedDrawAttention();
}

bool UpgradeData::NeedDrawAttentionForAnyUpgrade() const {
  for (int k = 0; k < static_cast<int>(UpgradeTypeKey::UpgradeTypeKeyCount); ++k) {
    if (NeedDrawAttentionByTypeKey(static_cast<UpgradeTypeKey>(k))) return true;
  }
  return false;
}

}  // namespace vexa
