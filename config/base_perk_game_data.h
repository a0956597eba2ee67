// One perk of the catalogue: its texts, its fraction, the first stage it is offered at, its icons
// and its odds of being a candidate for a bonus prize.
#pragma once

#include <string>

#include "config/json_writing.h"
#include "config/profile_perk_keys.h"
#include "config/record_reader.h"

namespace vexa {

class BasePerkGameData {
 public:
  static constexpr std::string_view kIconFolder = "Menu/Icons/Perks/";

  void Deserialize(const RecordReader& obj);
  OrderedJson Serialize() const;

  // Picture resources; empty when the document names no picture.
  std::string spritePath() const { return sprite.empty() ? std::string() : std::string(kIconFolder) + sprite; }
  std::string selectedSpritePath() const {
    return selectedSprite.empty() ? std::string() : std::string(kIconFolder) + selectedSprite;
  }

  std::string title;
  std::string description;
  float value = 0.15f;
  int minStage = 0;
  ProfilePerkKeys perkKey = ProfilePerkKeys::BatteriesEnergyCapacityBoostPerkKey;
  std::string sprite;
  std::string selectedSprite;
  float bonusProbability = 0.0f;
};

}  // namespace vexa
