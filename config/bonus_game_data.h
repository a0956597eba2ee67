// One prize of the bonus catalogue: its kind, texts, amount range and picture.
#pragma once

#include <cstdint>
#include <string>

#include "config/bonus_type.h"
#include "config/json_writing.h"
#include "config/bonus_info_dto.h"
#include "config/record_reader.h"

namespace vexa {

class BonusGameData {
 public:
  static constexpr std::string_view kIconFolder = "Menu/Icons/Bonuses/";

  void Deserialize(const RecordReader& obj);
  OrderedJson Serialize() const;

  // A fresh prize record carrying this entry's kind, texts, range and picture; its amount is drawn
  // by `generator` when first read (give each prize a fork of the engine's generator).
  BonusInfoDTO CreateBonusDTO(host::Random generator) const;

  std::string spritePath() const { return sprite.empty() ? std::string() : std::string(kIconFolder) + sprite; }

  BonusType type = BonusType::Tokens;
  std::string title;
  std::string description;
  uint64_t minValue = 0;
  uint64_t maxValue = 0;
  std::string sprite;
};

}  // namespace vexa
