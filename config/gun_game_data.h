// The hero's gun: damage, clip and critical chance from its upgrades and perks.
#pragma once

#include "config/number_conversions.h"
#include "config/player_weapon.h"

namespace vexa {

// Extends the weapon record with a damage radius and computes the other figures on each call from
// the profile's upgrade levels and perks. An unselected perk reads as 0 and leaves its factor at
// 1; a selected 0.2 turns a table damage of 10 into 12.
class GunGameData : public PlayerWeapon {
 public:
  using PlayerWeapon::PlayerWeapon;

  OrderedJson Serialize() const override {
    OrderedJson obj = PlayerWeapon::Serialize();
    obj["damageRadius"] = JsonFloat(damageRadius);
    return obj;
  }
  void Deserialize(const RecordReader& obj) override {
    PlayerWeapon::Deserialize(obj);
    damageRadius = obj.Float("damageRadius", 0.0f, 100.0f);
  }

  float Damage() const {
    return P(UpgradeParameterKeys::GunDamageKey) * (1.0f + K(ProfilePerkKeys::GunDamageBoostPerkKey));
  }
  // The table holds floats, so a fraction is cut off: 12.9 gives 12.
  int ClipSize() const { return SaturatingToInt32(P(UpgradeParameterKeys::GunClipSizeKey)); }
  float CriticalDamageChance() const {
    return P(UpgradeParameterKeys::GunCriticalDamageKey) * (1.0f + K(ProfilePerkKeys::CriticalHitsRateBoostPerkKey));
  }
  float DamageRadius() const { return damageRadius; }

  float damageRadius = 0.0f;
};

}  // namespace vexa
