// The supporting drone: shots per stage, damage, fire rate and reach (raised by the range perk).
#pragma once

#include "config/base_game_object.h"

namespace vexa {

class SupportingGunsGameData : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  float MaxAmmoCapacity() const { return P(UpgradeParameterKeys::SupportingGunsMaxAmmoCapacityKey); }
  float Damage() const { return P(UpgradeParameterKeys::SupportingGunsDamageKey); }
  float FireRate() const { return P(UpgradeParameterKeys::SupportingGunsFireRateKey); }
  float CoverageArea() const {
    return P(UpgradeParameterKeys::SupportingGunsCoverageAreaKey) *
           (1.0f + K(ProfilePerkKeys::MachineGunsAttackRangeBoostPerkKey));
  }
};

}  // namespace vexa
