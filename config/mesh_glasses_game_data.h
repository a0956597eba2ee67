// Mesh glasses: charge and discharge rates and capacity; the drain perk slows the discharge.
#pragma once

#include "config/base_game_object.h"

namespace vexa {

class MeshGlassesGameData : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  float ChargeSpeed() const { return P(UpgradeParameterKeys::MeshGlassesChargeRateKey); }
  float DischargeSpeed() const {
    return P(UpgradeParameterKeys::MeshGlassesDischargeRateKey) *
           (1.0f - K(ProfilePerkKeys::MeshGlassesEnergyDrainSlowdownPerkKey));
  }
  float ChargeCapacity() const { return P(UpgradeParameterKeys::MeshGlassesMaxChargeCapacityKey); }
};

}  // namespace vexa
