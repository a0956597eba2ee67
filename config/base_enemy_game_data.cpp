/*
 * Loads and saves an enemy record's own values on top of the first stage handled by the base
 * class. Both directions share their keys, so a field added to one needs adding to the other.
 */
#include "config/base_enemy_game_data.h"

namespace vexa {

OrderedJson BaseEnemyGameData::Serialize() const {
  OrderedJson obj = BaseGameObject::Serialize();
  // The raw field is written, not Damage(), so a selected perk's reduction never ends up in the
  // document.
  obj["damage"] = JsonFloat(damage);
  obj["movementSpeed"] = JsonFloat(movementSpeed);
  obj["attackSpeed"] = JsonFloat(attackSpeed);
  obj["attackRange"] = JsonFloat(attackRange);
  obj["HP"] = JsonFloat(HP);
  obj["experience"] = experience;
  obj["tokens"] = tokens;
  return obj;
}

void BaseEnemyGameData::Deserialize(const RecordReader& obj) {
  BaseGameObject::Deserialize(obj);
  damage = obj.Float("damage", 0.0f, 1e6f);
  movementSpeed = obj.Float("movementSpeed", 0.0f, 100.0f);
  attackSpeed = obj.Float("attackSpeed", 0.0f, 100.0f);
  attackRange = obj.Float("attackRange", 0.0f, 1000.0f);
  HP = obj.Float("HP", 0.001f, 1e9f);
  experience = obj.UInt64("experience", 1'000'000'000);
  tokens = obj.UInt64("tokens", 1'000'000'000);
}

}  // namespace vexa
