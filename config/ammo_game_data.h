// Ammunition upgrades shared by the weapons: push-back, fire rate, reload and hot zone boosts.
#pragma once

#include "config/base_game_object.h"

namespace vexa {

class AmmoGameData : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  float PushBackForceBoost() const { return P(UpgradeParameterKeys::AmmoPushBackForceBoostKey); }
  float FireRate() const { return P(UpgradeParameterKeys::AmmoFireRateKey); }
  float ReloadSpeedBoost() const { return P(UpgradeParameterKeys::AmmoReloadSpeedBoostKey); }
  float HotAreaBoost() const { return P(UpgradeParameterKeys::AmmoHotAreaBoostKey); }
};

}  // namespace vexa
