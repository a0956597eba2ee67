/*
 * Keeps the reload time and hot zone as read from the document and derives the effective values on
 * each call, so upgrade and perk changes apply without reloading the record.
 */
#include "config/player_weapon.h"

namespace vexa {

OrderedJson PlayerWeapon::Serialize() const {
  OrderedJson obj = BaseGameObject::Serialize();
  obj["reloadTime"] = JsonFloat(reloadTime);
  obj["minReloadHotZoneLocation"] = JsonFloat(minReloadHotZoneLocation);
  obj["maxReloadHotZoneLocation"] = JsonFloat(maxReloadHotZoneLocation);
  obj["damageType"] = std::string(EnumName(damageType));
  return obj;
}

void PlayerWeapon::Deserialize(const RecordReader& obj) {
  BaseGameObject::Deserialize(obj);
  reloadTime = obj.Float("reloadTime", 0.05f, 60.0f);
  minReloadHotZoneLocation = obj.Float("minReloadHotZoneLocation", 0.0f, 1.0f);
  maxReloadHotZoneLocation = obj.Float("maxReloadHotZoneLocation", 0.0f, 1.0f);
  // Equal bounds pass as a zone of zero width; a reversed pair would make the widening negative.
  if (maxReloadHotZoneLocation < minReloadHotZoneLocation) {
    obj.Fail("maxReloadHotZoneLocation", "must not lie before minReloadHotZoneLocation");
  }
  damageType = obj.Enum<vexa::DamageType>("damageType");
}

// Both factors multiply: 2 s with an upgrade value of 0.9 and a perk of 0.25 gives 1.35 s.
float PlayerWeapon::ReloadTime() const {
  return reloadTime * P(UpgradeParameterKeys::AmmoReloadSpeedBoostKey) *
         (1.0f - K(ProfilePerkKeys::ReloadSpeedBoostPerkKey));
}

// Half the extra width goes to each side: 0.4 to 0.6 with a boost of 0.5 becomes 0.35 to 0.65.
float PlayerWeapon::HotZoneWidening() const {
  return (maxReloadHotZoneLocation - minReloadHotZoneLocation) * P(UpgradeParameterKeys::AmmoHotAreaBoostKey) *
         0.5f;
}

float PlayerWeapon::MinReloadHotZoneLocation() const { return minReloadHotZoneLocation - HotZoneWidening(); }

float PlayerWeapon::MaxReloadHotZoneLocation() const { return maxReloadHotZoneLocation + HotZoneWidening(); }

}  // namespace vexa
