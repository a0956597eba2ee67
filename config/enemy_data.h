// One enemy class made ready for a battle: its base values with the stage's perks applied and the
// object template its enemies are built from.
#pragma once

#include <cstdint>

#include "config/enemy_type.h"
#include "host/object_template.h"

namespace vexa {

struct EnemyData {
  const host::ObjectTemplate* enemyTemplate = nullptr;
  float hp = 0.0f;
  float movementSpeed = 0.0f;
  float damage = 0.0f;
  float attackSpeed = 0.0f;
  float attackRange = 0.0f;
  EnemyType type = EnemyType::ground;
  uint64_t experience = 0;
  uint64_t coins = 0;
  int availableFromStage = 0;
};

}  // namespace vexa
