// The rocket shooters' record: the base enemy values plus a splash radius that the document must
// carry although no part of the battle reads it.
#pragma once

#include "config/base_enemy_game_data.h"

namespace vexa {

class BaseRocketEnemyGameData : public BaseEnemyGameData {
 public:
  using BaseEnemyGameData::BaseEnemyGameData;

  OrderedJson Serialize() const override {
    OrderedJson obj = BaseEnemyGameData::Serialize();
    obj["damageRadius"] = JsonFloat(damageRadius);
    return obj;
  }
  void Deserialize(const RecordReader& obj) override {
    BaseEnemyGameData::Deserialize(obj);
    damageRadius = obj.Float("damageRadius", 0.0f, 100.0f);
  }

  float damageRadius = 0.0f;
};

using WeakRocketShooterGameData = BaseRocketEnemyGameData;
using MediumRocketShooterGameData = BaseRocketEnemyGameData;
using StrongRocketShooterGameData = BaseRocketEnemyGameData;

}  // namespace vexa
