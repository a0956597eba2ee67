// An ordinary enemy: walks towards the barrier, stops at it and strikes it (walkers) or stops at its
// attack range and shoots at it (shooters), is knocked back and frozen through the universe, and when
// its health is gone plays its death, dissolves and is deactivated for the spawner to reuse. Its
// death is booked once per life, however many hits arrive in the frame it dies.
#pragma once

#include <vector>

#include "battle/enemies/enemy_object_controller.h"
#include "battle/level/weapon_class.h"
#include "config/enemy_class.h"
#include "config/enemy_data.h"
#include "host/color.h"
#include "host/material_properties.h"
#include "host/name_hash.h"
#include "host/routine.h"
#include "host/transform.h"

namespace vexa::host {
class Animator;
class BoxCollider;
class SkinnedMeshRenderer;
}  // namespace vexa::host

namespace vexa {

class EnemyController : public EnemyObjectController {
 public:
  // After the universe (-50) and the spawner (-40): it reads the stage and is placed by the spawner.
  static constexpr int kExecutionOrder = -20;

  static constexpr int kGunTrigger = host::NameHash("Gun");
  static constexpr int kRifleTrigger = host::NameHash("Rifle");
  static constexpr int kRocketTrigger = host::NameHash("Rocket");
  static constexpr int kDeathByGunTrigger = host::NameHash("DeathByGun");
  static constexpr int kDeathByGrenadeTrigger = host::NameHash("DeathByGrenade");
  static constexpr int kIdleTrigger = host::NameHash("Idle");
  static constexpr int kWalkSpeedFloat = host::NameHash("WalkSpeed");
  static constexpr int kDisableBool = host::NameHash("Disable");
  // Material properties of the body.
  static constexpr int kLuminanceColor = host::MaterialProperty::kLuminanceColorId;
  static constexpr int kLevel = host::MaterialProperty::kLevelId;
  static constexpr int kColor = host::MaterialProperty::kColorId;
  static constexpr int kMaskColor = host::MaterialProperty::kMaskColorId;
  static constexpr int kEdgeColour2 = host::MaterialProperty::kEdgeColour2Id;

  EnemyClass eClass = EnemyClass::weakWalker;
  WeaponClass weaponClass = WeaponClass::none;
  host::Vec3 direction = host::Vec3::forward();
  EnemyData data;
  host::Ref<host::Transform> rightHand;
  host::Ref<host::Transform> leftHand;
  host::Ref<host::GameObject> shadow;
  host::Color colorMesh = host::Color::white();
  host::Color color = host::Color::white();
  host::Ref<host::ParticleEffect> damageEffect;
  host::Ref<host::GameObject> gunBullet;
  host::Ref<host::GameObject> rifleBullet;
  host::Ref<host::GameObject> rocketBullet;
  host::Ref<host::GameObject> fenceDamageEffect;
  host::Ref<host::GameObject> fenceShotEffect;
  host::Ref<host::GameObject> indicator;
  float attackRange = 0.0f;
  int layerIndex = 1;
  float speedEnemy = 0.0f;
  PlayerDamageType enemyDamageType = PlayerDamageType::none;

  void Awake() override;
  void Start() override;
  void Update() override;

  void GetDamage(float damage, PlayerDamageType damageType);
  void Die(PlayerDamageType dmgType);
  void ResetToDefaults();
  void TurnOnColor();
  void TurnOffColor();

  // The box collider's sizes: z is the depth, x the width, y the height.
  float Depth() const;
  float Width() const;
  float Height() const;

  host::Animator* animator() const;
  host::BoxCollider* boxCollider() const;
  host::SkinnedMeshRenderer* body() const;
  // Paints every part of the figure (its mask and dissolve edge) in one colour.
  void PaintBody(host::Color colour);
  host::GameObject* weapon() const { return wpn_.get(); }
  float damage() const { return damage_; }
  float damageTimeout() const { return damageTimeout_; }

  // The universe books a death once per life of the object.
  bool deathBooked = false;

 protected:
  bool IsDead() const override { return hp <= 0.0f || currentMode == CharacterMode::death; }
  void OnUnfreeze() override;

 private:
  void EquipWeapon(WeaponClass weapon);
  void PlayEffectAt(const host::Ref<host::GameObject>& effect, host::Vec3 position);
  host::Routine DeathSequence(PlayerDamageType dmgType);
  void SetBodyFloat(int id, float value);
  void SetBodyColor(int id, host::Color value);

  float damageTimeout_ = 1.0f;
  float currentDamageTimeout_ = 1.0f;
  float damage_ = 0.0f;
  host::Ref<host::GameObject> wpn_;
  float pushTimeout_ = 0.0f;
  host::Ref<host::Animator> animator_;
  host::Ref<host::BoxCollider> collider_;
  host::Ref<host::SkinnedMeshRenderer> body_;
  std::vector<host::Ref<host::SkinnedMeshRenderer>> bodyParts_;
  host::Tween flashTween_;
  host::RoutineHandle deathRoutine_;
};

}  // namespace vexa
