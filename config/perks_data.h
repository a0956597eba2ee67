// The perk catalogue. A perk's value is looked up by its key's position in the list, which is why
// the document keeps the perks in key order; it counts only while the perk is selected.
#pragma once

#include <vector>

#include "config/base_perk_game_data.h"

namespace vexa {

class GameDataStore;

class PerksData {
 public:
  explicit PerksData(const GameDataStore& store) : store_(&store) {}

  void Deserialize(const RecordReader& obj, std::string_view key);
  OrderedJson Serialize() const;

  // K of the formulas: the value of the perk at position perkKey if that perk is selected, else 0.
  float GetPerkValueByKey(ProfilePerkKeys perkKey) const;
  // The first perk whose own key matches, or nullptr.
  const BasePerkGameData* GetPerkByKey(ProfilePerkKeys perkKey) const;
  // For each key in order, its perk if the player's stage has reached the perk's first stage.
  std::vector<const BasePerkGameData*> GetAvailablePerks() const;
  std::vector<const BasePerkGameData*> GetPerkSortedList() const;
  bool NeedAttention() const;

  const std::vector<BasePerkGameData>& perks() const { return perks_; }

 private:
  const GameDataStore* store_;
  std::vector<BasePerkGameData> perks_;
};

}  // namespace vexa
