// Base of the three bosses: their damage, freeze and death entry points as the universe calls them.
// The shared parts (health, knock-back, freeze) are EnemyObjectController's; each boss kind derives
// from this class and fills the operations below.
#pragma once

#include "battle/enemies/enemy_object_controller.h"
#include "host/animator.h"
#include "host/game_object.h"
#include "host/routine.h"

namespace vexa {

class BossController : public EnemyObjectController {
 public:
  // The z band the boss moves in, set by the spawner when it comes on the field.
  float minZ = -5.75f;
  float maxZ = 4.54f;

  // A boss takes damage without a damage type.
  virtual void GetDamage(float damage) {
    if (hp <= 0.0f) return;
    hp -= damage;
    UpdateHPBar();
  }
  // Held by an EMP: the animation is switched off by the freeze rule, the boss stops its attacks here.
  virtual void FreezeBoss() {}
  // The boss's own reaction to its death (sound, effects), then the universe runs the sequence.
  virtual void DeathBoss() {}
  virtual host::Routine BossDeathSequence();

 protected:
  void OnFreezeStart() override {
    if (auto* animator = gameObject().GetComponentInChildren<host::Animator>(true)) animator->SetEnabled(false);
    FreezeBoss();
  }
  void OnUnfreeze() override;
};

}  // namespace vexa
