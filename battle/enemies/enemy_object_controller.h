// What ordinary enemies and bosses share: the reward of a kill, health and its bar, the knock-back
// and the EMP freeze. A freeze belongs to one life of the object: a kill or a reuse from the pool
// cancels it, so a frozen enemy that dies is never woken up again.
#pragma once

#include <cstdint>
#include <limits>

#include "battle/enemies/character_mode.h"
#include "battle/level/player_damage_type.h"
#include "host/behaviour.h"
#include "host/name_hash.h"
#include "host/particle_effect.h"
#include "host/ref.h"
#include "host/required.h"
#include "host/transform.h"
#include "host/tween.h"
#include "host/vec3.h"

namespace vexa::host {
class Image;
}

namespace vexa {

class LevelPlayManager;
class PlayerController;
class SoundManager;
class UniverseManager;

class EnemyObjectController : public host::Behaviour {
 public:
  static constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

  host::Ref<host::GameObject> statusBar;
  host::Ref<host::Image> armorBar;
  // The bar's fill as a body in the world (scaled along x with the health left), for bars that are not
  // interface images.
  host::Ref<host::Transform> armorFill;
  host::Ref<host::ParticleEffect> criticalDamageEffect;
  int experience = 0;
  int coins = 0;
  float maxHp = 0.0f;
  float hp = 0.0f;
  float pushBackX = 0.0f;
  host::Vec3 startPos;
  bool isFrozen = false;
  CharacterMode currentMode = CharacterMode::walking;
  float pushBackEffectTime = 0.3f;
  static constexpr int walkTriggerAnimHash = host::NameHash("Walk");

  void PushedBy(float distance);
  void Frozen(float frozenTime, float damage, PlayerDamageType dmgType);
  void UpdateHPBar();
  // Whether knock-backs and freezes pass the object by (a dying boss stays dead).
  virtual bool IgnoresEffects() const { return false; }

  // Counts the lives of a pooled object; a freeze started in one life ends nothing in the next.
  int life() const { return life_; }

 protected:
  // Called first by each kind's Start.
  void ResolveLinks();
  // A new life: the pending unfreeze of the old one is dropped.
  void BeginNewLife();
  void CancelFreeze();
  // A freeze begins (bosses switch their animation off and stop their attacks).
  virtual void OnFreezeStart() {}
  // A freeze ends in the same life of a living object (enemies walk on, bosses animate again).
  virtual void OnUnfreeze() {}
  // Whether the object is beyond help (its unfreeze must not bring it back to walking).
  virtual bool IsDead() const { return hp <= 0.0f; }

  host::Required<LevelPlayManager> flow_;
  host::Required<PlayerController> hero_;
  host::Required<SoundManager> soundManager_;
  host::Required<UniverseManager> universe_;

 private:
  host::Tween freezeTween_;
  int life_ = 0;
};

}  // namespace vexa
