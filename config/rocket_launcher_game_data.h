// The rocket launcher: splash damage and radius from its upgrades; its clip size is fixed.
#pragma once

#include "config/number_conversions.h"
#include "config/player_weapon.h"

namespace vexa {

// Stores the fire rate and clip size in the record and takes damage, radius, critical chance and
// stock from upgrade keys at each call. The damage radius is therefore an upgrade value here,
// where the rifle stores it.
class RocketLauncherGameData : public PlayerWeapon {
 public:
  using PlayerWeapon::PlayerWeapon;

  OrderedJson Serialize() const override {
    OrderedJson obj = PlayerWeapon::Serialize();
    obj["fireRate"] = JsonFloat(fireRate);
    obj["clipSize"] = clipSize;
    return obj;
  }
  void Deserialize(const RecordReader& obj) override {
    PlayerWeapon::Deserialize(obj);
    fireRate = obj.Float("fireRate");
    // Tested before truncation, so 0.9 is refused and a loaded clip holds at least one.
    clipSize = obj.Int("clipSize", 1, 1000);
  }

  float Damage() const {
    return P(UpgradeParameterKeys::RocketDamageKey) * (1.0f + K(ProfilePerkKeys::RocketDamageBoostPerkKey));
  }
  float DamageRadius() const { return P(UpgradeParameterKeys::RocketDamageRadiusKey); }
  float CriticalDamageChance() const {
    // The perk term scales the chance rather than adding to it: 0.1 with a term of 0.5 gives 0.15.
    return P(UpgradeParameterKeys::RocketCriticalDamageKey) *
           (1.0f + K(ProfilePerkKeys::CriticalHitsRateBoostPerkKey));
  }
  int MaxAmmoCapacity() const { return SaturatingToInt32(P(UpgradeParameterKeys::RocketMaxAmmoStockKey)); }
  virtual float FireRate() const { return fireRate * P(UpgradeParameterKeys::AmmoFireRateKey); }
  virtual int ClipSize() const { return clipSize; }

  float fireRate = 0.0f;
  // The initial 0 lies outside the range Deserialize accepts.
  int clipSize = 0;
};

}  // namespace vexa
