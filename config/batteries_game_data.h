// Batteries: energy per battery (raised by the battery perk) and the token price of one battery.
#pragma once

#include "config/base_game_object.h"
#include "config/number_conversions.h"

namespace vexa {

class BatteriesGameData : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  float EnergyCapacity() const {
    return P(UpgradeParameterKeys::BatteriesEnergyCapacityKey) *
           (1.0f + K(ProfilePerkKeys::BatteriesEnergyCapacityBoostPerkKey));
  }
  int Price() const { return SaturatingToInt32(P(UpgradeParameterKeys::BatteriesPriceKey)); }
};

}  // namespace vexa
