// One ordinary enemy class's base values. Damage, speed and hit points are lowered by the selected
// enemy perks on each reading; the growth with the stage is the enemy's own business.
#pragma once

#include <cstdint>

#include "config/base_game_object.h"

namespace vexa {

class BaseEnemyGameData : public BaseGameObject {
 public:
  using BaseGameObject::BaseGameObject;

  OrderedJson Serialize() const override;
  void Deserialize(const RecordReader& obj) override;

  float Damage() const { return damage * (1.0f - K(ProfilePerkKeys::EnemyDamageDownPerkKey)); }
  float MovementSpeed() const { return movementSpeed * (1.0f - K(ProfilePerkKeys::EnemiesMovementSlowDownPerkKey)); }
  float HitPoints() const { return HP * (1.0f - K(ProfilePerkKeys::EnemyHPDownPerkKey)); }
  uint64_t Experience() const { return experience; }
  uint64_t Tokens() const { return tokens; }

  float damage = 0.0f;
  float movementSpeed = 0.0f;
  float attackSpeed = 0.0f;
  float attackRange = 0.0f;
  float HP = 0.0f;
  uint64_t experience = 10;
  uint64_t tokens = 0;
};

// The walker and shooter classes add nothing of their own.
using WeakWalkerGameData = BaseEnemyGameData;
using MediumWalkerGameData = BaseEnemyGameData;
using StrongWalkerGameData = BaseEnemyGameData;
using WeakShooterGameData = BaseEnemyGameData;
using MediumShooterGameData = BaseEnemyGameData;
using StrongShooterGameData = BaseEnemyGameData;
using WeakRifleShooterGameData = BaseEnemyGameData;
using MediumRifleShooterGameData = BaseEnemyGameData;
using StrongRifleShooterGameData = BaseEnemyGameData;

}  // namespace vexa
