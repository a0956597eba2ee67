// Mining equipment: the period between mined tokens (seconds per token) and the wallet size.
#pragma once

#include "config/base_game_object.h"

namespace vexa {

class MiningEquipmentGameData : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  float TokensGenerationSpeed() const { return P(UpgradeParameterKeys::MiningEquipmentTokensGenerationSpeedKey); }
  float WalletCapacity() const { return P(UpgradeParameterKeys::MiningEquipmentWalletCapacityKey); }
};

}  // namespace vexa
