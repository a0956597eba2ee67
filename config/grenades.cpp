/*
 * Adds the grenade cooldown to the base record on reading and writing; availability is recomputed
 * from the attached profile's stage on every call, not stored.
 */
#include "config/grenades.h"

#include "config/profile_source.h"

namespace vexa {

OrderedJson Grenades::Serialize() const {
  OrderedJson obj = BaseGameObject::Serialize();
  obj["usageCooldownTime"] = JsonFloat(usageCooldownTime);
  return obj;
}

void Grenades::Deserialize(const RecordReader& obj) {
  BaseGameObject::Deserialize(obj);
  usageCooldownTime = obj.Float("usageCooldownTime", 0.0f, 3600.0f);
}

bool Grenades::IsAvailable() const { return profile().PlayerStage() >= availableFromStage; }

}  // namespace vexa
