// The EMP field: radius, freeze duration (raised by the ability perk), energy cost and cooldown.
#pragma once

#include "config/abilities.h"

namespace vexa {

class EMPFieldGameData : public Abilities {
 public:
  using Abilities::Abilities;

  float AreaRadius() const { return P(UpgradeParameterKeys::EmpFieldAreaBoostKey); }
  float EffectDuration() const {
    return P(UpgradeParameterKeys::EmpFieldEffectDurationKey) *
           (1.0f + K(ProfilePerkKeys::AbilitiesDamageDurationBoostPerkKey));
  }
  float EnergyConsumption() const { return P(UpgradeParameterKeys::EmpFieldEnergyConsumptionKey); }
  float CooldownRate() const {
    return P(UpgradeParameterKeys::EmpFieldCooldownRateKey) *
           (1.0f - K(ProfilePerkKeys::AbilitiesCooldownRateBoostPerkKey));
  }
};

}  // namespace vexa
