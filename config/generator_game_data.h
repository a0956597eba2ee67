// The generator that pays for abilities and shock guns: recovery per second and capacity.
// The recovery perk is a boost, so it raises the recovery (1 + K) like every other boost.
#pragma once

#include "config/base_game_object.h"

namespace vexa {

class GeneratorGameData : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  float EnergyRecoverySpeed() const {
    return P(UpgradeParameterKeys::GeneratorEnergyRecoveryRateKey) *
           (1.0f + K(ProfilePerkKeys::EnergyRecoveryRateBoostPerkKey));
  }
  float EnergyDepletionSpeed() const { return P(UpgradeParameterKeys::GeneratorEnergyDepletionRateKey); }
  float EnergyCapacity() const {
    return P(UpgradeParameterKeys::GeneratorEnergyCapacityKey) * (1.0f + K(ProfilePerkKeys::EnergyCapacityBoostPerkKey));
  }
};

}  // namespace vexa
