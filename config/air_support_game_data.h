// Air support: splash area, damage (raised by the ability damage perk), energy cost and cooldown.
#pragma once

#include "config/abilities.h"

namespace vexa {

class AirSupportGameData : public Abilities {
 public:
  using Abilities::Abilities;

  float DamageArea() const { return P(UpgradeParameterKeys::AirSupportDamageAreaKey); }
  float Damage() const {
    return P(UpgradeParameterKeys::AirSupportDamageBoostKey) *
           (1.0f + K(ProfilePerkKeys::AbilitiesDamageDurationBoostPerkKey));
  }
  float EnergyConsumption() const { return P(UpgradeParameterKeys::AirSupportEnergyConsumptionKey); }
  float CooldownRate() const {
    return P(UpgradeParameterKeys::AirSupportCooldownRateKey) *
           (1.0f - K(ProfilePerkKeys::AbilitiesCooldownRateBoostPerkKey));
  }
};

}  // namespace vexa
