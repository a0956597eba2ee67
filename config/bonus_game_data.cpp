/*
 * Loads and saves one prize entry and copies it into the record that is dealt to the player. No
 * amount is chosen here; the copy draws it later from the range.
 */
#include "config/bonus_game_data.h"

namespace vexa {

void BonusGameData::Deserialize(const RecordReader& obj) {
  type = obj.Enum<BonusType>("type");
  title = obj.String("title");
  description = obj.String("description");
  minValue = obj.UInt64("minValue", 1'000'000'000);
  maxValue = obj.UInt64("maxValue", 1'000'000'000);
  // Equal bounds are allowed and give a fixed amount: 50 and 50 pass, 50 and 40 fail.
  if (maxValue < minValue) obj.Fail("maxValue", "must not be below minValue");
  sprite = obj.ResourceName("sprite");
}

OrderedJson BonusGameData::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  obj["type"] = std::string(EnumName(type));
  obj["title"] = title;
  obj["description"] = description;
  obj["minValue"] = minValue;
  obj["maxValue"] = maxValue;
  obj["sprite"] = sprite;
  return obj;
}

BonusInfoDTO BonusGameData::CreateBonusDTO(host::Random generator) const {
  BonusInfoDTO dto(generator);
  dto.type = type;
  dto.title = title;
  dto.description = description;
  dto.minValue = minValue;
  dto.maxValue = maxValue;
  // The copy gets the full resource path, while Serialize() keeps the bare name.
  dto.sprite = spritePath();
  return dto;
}

}  // namespace vexa
