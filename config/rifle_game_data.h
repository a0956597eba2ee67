// The rifle: automatic fire whose rate the ammunition upgrade multiplies; its stock counts the clip.
#pragma once

#include "config/number_conversions.h"
#include "config/player_weapon.h"

namespace vexa {

// Adds a stored fire rate and damage radius to the common weapon record and works out the other
// figures from upgrade and perk keys at each call. Serialize and Deserialize run the base part
// first, then handle the two keys of their own.
class RifleGameData : public PlayerWeapon {
 public:
  using PlayerWeapon::PlayerWeapon;

  OrderedJson Serialize() const override {
    OrderedJson obj = PlayerWeapon::Serialize();
    obj["fireRate"] = JsonFloat(fireRate);
    obj["damageRadius"] = JsonFloat(damageRadius);
    return obj;
  }
  void Deserialize(const RecordReader& obj) override {
    PlayerWeapon::Deserialize(obj);
    fireRate = obj.Float("fireRate", 0.0f, 100.0f);
    damageRadius = obj.Float("damageRadius", 0.0f, 100.0f);
  }

  float Damage() const {
    // A perk term of 0.25 turns 40 into 50; a term of 0 changes nothing.
    return P(UpgradeParameterKeys::RifleDamageKey) * (1.0f + K(ProfilePerkKeys::RifleDamageBoostPerkKey));
  }
  // Fractions are cut, not rounded: 30.9 gives 30.
  int ClipSize() const { return SaturatingToInt32(P(UpgradeParameterKeys::RifleClipSizeKey)); }
  float CriticalDamageChance() const {
    return P(UpgradeParameterKeys::RifleCriticalDamageKey) *
           (1.0f + K(ProfilePerkKeys::CriticalHitsRateBoostPerkKey));
  }
  int MaxAmmoCapacity() const { return SaturatingToInt32(P(UpgradeParameterKeys::RifleMaxAmmoStockKey)); }
  // The limit of 100 holds for the stored rate, not for this product.
  virtual float FireRate() const { return fireRate * P(UpgradeParameterKeys::AmmoFireRateKey); }
  float DamageRadius() const { return damageRadius; }

  float fireRate = 0.0f;
  float damageRadius = 0.0f;
};

}  // namespace vexa
