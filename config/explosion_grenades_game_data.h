// Explosion grenades: splash damage, radius (widened by the grenade range perk) and stock size.
#pragma once

#include "config/grenades.h"
#include "config/number_conversions.h"

namespace vexa {

class ExplosionGrenadesGameData : public Grenades {
 public:
  using Grenades::Grenades;

  float Damage() const { return P(UpgradeParameterKeys::ExplosionGrenadesDamageKey); }
  float DamageRadius() const {
    return P(UpgradeParameterKeys::ExplosionGrenadesDamageRadiusKey) *
           (1.0f + K(ProfilePerkKeys::GrenadesRangeBoostPerkKey));
  }
  int MaxStock() const {
    return SaturatingToInt32(P(UpgradeParameterKeys::ExplosionGrenadesMaxAmmoStockKey));
  }
};

}  // namespace vexa
