// The battering ram: lane width and push distance (both raised by the ability perk), cost, cooldown.
#pragma once

#include "config/abilities.h"

namespace vexa {

class BatteringRamGameData : public Abilities {
 public:
  using Abilities::Abilities;

  float AreaWidth() const {
    return P(UpgradeParameterKeys::BatteringRamAreaBoostKey) *
           (1.0f + K(ProfilePerkKeys::AbilitiesDamageDurationBoostPerkKey));
  }
  float RamDistance() const {
    return P(UpgradeParameterKeys::BatteringRamRamBoostKey) *
           (1.0f + K(ProfilePerkKeys::AbilitiesDamageDurationBoostPerkKey));
  }
  float EnergyConsumption() const { return P(UpgradeParameterKeys::BatteringRamEnergyConsumptionKey); }
  float CooldownRate() const {
    return P(UpgradeParameterKeys::BatteringRamCooldownRateKey) *
           (1.0f - K(ProfilePerkKeys::AbilitiesCooldownRateBoostPerkKey));
  }
};

}  // namespace vexa
