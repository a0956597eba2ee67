/*
 * Holds the perk list and answers questions that combine it with the player's profile, which is
 * reached through the store on each call, so answers follow the current stage and selection.
 * GetPerkValueByKey finds a perk by position, whereas the other queries use the key stored in the
 * perk; the two agree only while the list is in key order. Returned pointers lead into perks_ and
 * become invalid when Deserialize runs again.
 */
#include "config/perks_data.h"

#include <algorithm>

#include "config/game_data_store.h"
#include "config/profile_source.h"

namespace vexa {

void PerksData::Deserialize(const RecordReader& obj, std::string_view key) {
  perks_.clear();
  for (const RecordReader& p : obj.ObjectArray(key)) {
    perks_.emplace_back();
    perks_.back().Deserialize(p);
  }
}

OrderedJson PerksData::Serialize() const {
  OrderedJson arr = OrderedJson::array();
  for (const BasePerkGameData& p : perks_) arr.push_back(p.Serialize());
  return arr;
}

float PerksData::GetPerkValueByKey(ProfilePerkKeys perkKey) const {
  const int i = static_cast<int>(perkKey);
  // A key beyond a short list yields 0, which leaves a formula of the form 1 + K at its base
  // value.
  if (i < 0 || i >= static_cast<int>(perks_.size())) return 0.0f;
  if (!store_->profile().IsPerkSelected(perkKey)) return 0.0f;
  return perks_[static_cast<std::size_t>(i)].value;
}

const BasePerkGameData* PerksData::GetPerkByKey(ProfilePerkKeys perkKey) const {
  for (const BasePerkGameData& p : perks_) {
    if (p.perkKey == perkKey) return &p;
  }
  return nullptr;
}

std::vector<const BasePerkGameData*> PerksData::GetAvailablePerks() const {
  std::vector<const BasePerkGameData*> out;
  const int stage = store_->profile().PlayerStage();
  // Walking the keys, not the list, gives key order and at most one perk per key; keys without a
  // perk are skipped.
  for (int k = 0; k < static_cast<int>(ProfilePerkKeys::ProfilePerkKeysCount); ++k) {
    const BasePerkGameData* p = GetPerkByKey(static_cast<ProfilePerkKeys>(k));
    if (p && stage >= p->minStage) out.push_back(p);
  }
  return out;
}

std::vector<const BasePerkGameData*> PerksData::GetPerkSortedList() const {
  std::vector<const BasePerkGameData*> out;
  for (const BasePerkGameData& p : perks_) out.push_back(&p);
  // Perks with equal minStage keep their list order: stages A 3, B 1, C 3 come out as B, A, C.
  std::stable_sort(out.begin(), out.end(),
                   [](const BasePerkGameData* a, const BasePerkGameData* b) { return a->minStage < b->minStage; });
  return out;
}

bool PerksData::NeedAttention() const {
  const ProfileSource& profile = store_->profile();
  // Perks the player's stage has not reached never ask for attention.
  for (const BasePerkGameData* p : GetAvailablePerks()) {
    if (!profile.PerkAttentionSeen(p->perkKey)) return true;
  }
  return false;
}

}  // namespace vexa
