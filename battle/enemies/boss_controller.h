// What the three bosses share: their values grown with the stage, damage taken without a damage type,
// the shot at the barrier, the death sequence and the dissolve. A boss whose health is gone stays dead:
// freezes and knock-backs pass it by, and its death is booked once, however many hits arrive.
#pragma once

#include <string_view>
#include <vector>

#include "battle/enemies/enemy_object_controller.h"
#include "host/animator.h"
#include "host/game_object.h"
#include "host/material_properties.h"
#include "host/name_hash.h"
#include "host/ref.h"
#include "host/routine.h"

namespace vexa::host {
class BoxCollider;
class SkinnedMeshRenderer;
}  // namespace vexa::host

namespace vexa {

class BossBaseSoundController;
class CameraController;
class UniverseManager;

class BossController : public EnemyObjectController {
 public:
  // After the universe (-50) and the spawner (-40), with the ordinary enemies.
  static constexpr int kExecutionOrder = -20;
  static constexpr int Level = host::MaterialProperty::kLevelId;
  static constexpr int kLuminanceColor = host::MaterialProperty::kLuminanceColorId;

  // Template values: units per second (strides per second for the resurrector), attacks per second.
  float speedEnemy = 1.0f;
  float attackRange = 8.0f;
  float attackSpeed = 1.0f;
  float damage = 10.0f;
  float damageTimeout = 1.0f;
  int hitCount = 3;
  // The z band the boss moves in, set by the spawner when it comes on the field.
  float minZ = -5.75f;
  float maxZ = 4.54f;
  host::Ref<host::GameObject> shadow;
  host::Ref<host::GameObject> bossShot;
  host::Ref<host::GameObject> fenceShotObject;
  host::Ref<host::GameObject> bossExplosionEffect;
  float pushTimeout = 0.0f;
  static constexpr int attackTriggerAnimHash = host::NameHash("Attack");
  static constexpr int destructionTriggerAnimHash = host::NameHash("Destruction");
  float minPercent = 0.0f;
  float maxPercent = 0.0f;

  void Awake() override;
  void Start() override;

  // The boss's name as the player knows it ("Defender", "Hoverbot", "Resurrector").
  virtual std::string_view BossName() const = 0;

  virtual void GetDamage(float damage);
  void FireProjectile();
  // Held by an EMP: the animation is switched off by the freeze rule, the boss stops its attacks here.
  virtual void FreezeBoss() {}
  // The boss's own reaction to its death (effects, sequences killed); the universe then runs the
  // death sequence.
  virtual void DeathBoss() {}
  virtual void DamageFX();
  // Run by the universe (so it outlives the boss's own sequences); it reads the boss through a handle.
  host::Routine BossDeathSequence();
  host::Routine DissolveSequence(float length);

  bool IgnoresEffects() const override { return IsDead(); }
  host::Animator* animator() const { return animator_.get(); }
  host::BoxCollider* boxCollider() const { return collider_.get(); }
  // Whether the universe has booked this boss's death (the reward is paid once).
  bool deathBooked() const { return deathBooked_; }
  // Set once the death sequence has taken the boss off the universe's list.
  bool leftField() const { return leftField_; }
  // Game-clock seconds of its first frame on the field and of its death (negative until then), for
  // the stage report.
  double arrivedAt() const { return arrivedAt_; }
  double diedAt() const { return diedAt_; }

 protected:
  // The shared start: stage growth of the rewards, health and damage. Each kind calls it first.
  virtual void StartBoss();
  // Narrows the band the spawner gave so that the whole body stays on the battle camera's screen.
  void KeepBandInView();
  bool IsDead() const override { return hp <= 0.0f || currentMode == CharacterMode::death; }
  void OnFreezeStart() override;
  void OnUnfreeze() override;

  // Each boss of a kind differs a little: a share drawn in [minShare, maxShare] (kept in minPercent and
  // maxPercent) quickens its walk and attacks and lengthens its reach. Answers the share.
  float DrawRandomGrowth(float minShare, float maxShare);
  // Seconds between two blows at the present attack speed (1 s when the speed is not positive).
  float AttackInterval() const { return attackSpeed > 0.0f ? 1.0f / attackSpeed : 1.0f; }
  // A timer has run out; the small slack keeps a sum of 1/60 s steps from missing its mark by a frame.
  static bool Reached(float elapsed, float timeout) { return elapsed + 1e-6f >= timeout; }

  // Battle gate: nothing moves while the level flow is paused, in a dialogue or over.
  bool BattleHeld() const;
  float FenceX() const;
  // The barrier damage left after the enemy-damage perk.
  static float DamageDownFactor();
  CameraController* MainCameraController() const;
  static void PlayEffect(const host::Ref<host::GameObject>& effect);
  static void StopEffect(const host::Ref<host::GameObject>& effect);
  // The knock-back glide shared by the three kinds: x from startPos.x back by pushBackX over 1/3 s.
  // Answers true in the frame the glide ends (the knock-back is cleared then).
  bool GlidePushBack(float dt);
  // The grey hit flash on the given meshes, back to black 0.1 s later.
  void FlashMeshes(const std::vector<host::SkinnedMeshRenderer*>& meshes);
  std::vector<host::SkinnedMeshRenderer*> SkinnedMeshes() const;
  BossBaseSoundController* sound() const { return sound_.get(); }

 private:
  static host::Routine DeathSequenceOf(host::Ref<BossController> boss);
  static host::Routine DissolveOf(host::Ref<BossController> boss, float length);

  host::Ref<host::Animator> animator_;
  host::Ref<host::BoxCollider> collider_;
  host::Ref<BossBaseSoundController> sound_;
  host::Tween flashTween_;
  bool deathBooked_ = false;
  bool leftField_ = false;
  double arrivedAt_ = -1.0;
  double diedAt_ = -1.0;
};

}  // namespace vexa
