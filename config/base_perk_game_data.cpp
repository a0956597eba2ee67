/*
 * Copies one perk between its document record and its fields, using the same eight keys in both
 * directions. The sprite fields hold bare names; spritePath() and selectedSpritePath() add the
 * icon folder on reading, so what is written back stays free of it.
 */
#include "config/base_perk_game_data.h"

namespace vexa {

void BasePerkGameData::Deserialize(const RecordReader& obj) {
  title = obj.String("title");
  description = obj.String("description");
  value = obj.Float("value");
  minStage = obj.Int("minStage");
  perkKey = obj.Enum<ProfilePerkKeys>("perkKey");
  sprite = obj.ResourceName("sprite");
  selectedSprite = obj.ResourceName("selectedSprite");
  bonusProbability = obj.Float("bonusProbability");
}

OrderedJson BasePerkGameData::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  obj["title"] = title;
  obj["description"] = description;
  obj["value"] = JsonFloat(value);
  obj["minStage"] = minStage;
  // Written as the member's name, not its number, so renaming a member changes the document.
  obj["perkKey"] = std::string(EnumName(perkKey));
  obj["sprite"] = sprite;
  obj["selectedSprite"] = selectedSprite;
  obj["bonusProbability"] = JsonFloat(bonusProbability);
  return obj;
}

}  // namespace vexa
