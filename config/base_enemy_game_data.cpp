/*
 * Moves an enemy record's own seven fields to and from the document, after the base class has
 * handled availableFromStage. Both directions work on the raw fields, not on Damage(),
 * MovementSpeed() or HitPoints(), so writing a record while an enemy perk is selected doesn't bake
 * the reduction into the document.
 */
#include "config/base_enemy_game_data.h"

namespace vexa {

OrderedJson BaseEnemyGameData::Serialize() const {
  OrderedJson obj = BaseGameObject::Serialize();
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
  damage = obj.Float("damage");
  movementSpeed = obj.Float("movementSpeed");
  attackSpeed = obj.Float("attackSpeed");
  attackRange = obj.Float("attackRange");
  HP = obj.Float("HP");
  experience = obj.UInt64("experience");
  tokens = obj.UInt64("tokens");
}

}  // namespace vexa
