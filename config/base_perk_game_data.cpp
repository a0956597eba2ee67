/*
 * Loads one perk from its record and writes it back under the same keys.
 */
#include "config/base_perk_game_data.h"

namespace vexa {

void BasePerkGameData::Deserialize(const RecordReader& obj) {
  title = obj.String("title");
  description = obj.String("description");
  // A fraction, not a percentage: 0.15 turns a factor of 1.0f + K(...) into 1.15.
  value = obj.Float("value", 0.0f, 100.0f);
  minStage = obj.Int("minStage", 1, 1000000);
  perkKey = obj.Enum<ProfilePerkKeys>("perkKey");
  sprite = obj.ResourceName("sprite");
  selectedSprite = obj.ResourceName("selectedSprite");
  bonusProbability = obj.Float("bonusProbability", 0.0f, 100.0f);
}

OrderedJson BasePerkGameData::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  obj["title"] = title;
  obj["description"] = description;
  obj["value"] = JsonFloat(value);
  obj["minStage"] = minStage;
  obj["perkKey"] = std::string(EnumName(perkKey));
  // The bare name is written, not spritePath(), or the folder would be prepended twice after a
  // reload.
  obj["sprite"] = sprite;
  obj["selectedSprite"] = selectedSprite;
  obj["bonusProbability"] = JsonFloat(bonusProbability);
  return obj;
}

}  // namespace vexa
