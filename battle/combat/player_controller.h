// The hero Jack: turns a touch on the field into a target (an enemy under the finger, else the enemy
// in the lane of a ground touch, else the ground), aims at it and fires the weapon in hand, puts the
// weapons into his hands, and runs the three reload outcomes: the penalty wait after a failed reload
// and the short damage bonus of a hot one.
#pragma once

#include <cstdint>
#include <string_view>

#include "battle/combat/reload_result.h"
#include "battle/level/weapon_class.h"
#include "host/name_hash.h"
#include "host/physics.h"
#include "host/random.h"
#include "host/ray.h"
#include "host/ref.h"
#include "host/routine.h"
#include "host/singleton.h"
#include "host/transform.h"
#include "host/required.h"

namespace vexa::host {
class Animator;
}

namespace vexa {

class LevelPlayManager;
class UniverseManager;
class SoundManager;

class WeaponController;

enum class PlayerState : int32_t { normal = 0, reloadtimeout = 1 };

class PlayerController : public host::Singleton<PlayerController> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.PlayerController";
  // After the universe (-50): the weapons come from its templates.
  static constexpr int kExecutionOrder = -10;
  static constexpr float hotDamageTimeout = 3.0f;
  static constexpr int gunBoolAnimHash = host::NameHash("Gun");
  static constexpr int rifleBoolAnimHash = host::NameHash("Rifle");
  static constexpr int rocketboolAnimHash = host::NameHash("Rocket");

  host::Ref<WeaponController> currentWeapon;
  PlayerState currentState = PlayerState::normal;
  float reloadTimeout = 3.0f;
  float damageBoost = 1.0f;
  float increasedDamageBoost = 1.3f;
  bool isHot = false;
  float currentHotTimeout = 0.0f;
  float currentTimeout = 0.0f;
  float criticalDamage = 0.0f;
  host::Ref<host::Transform> rightHand;
  host::Ref<host::Transform> leftHand;
  host::Ref<host::GameObject> gunBullet;
  host::Ref<host::GameObject> rifleBullet;
  host::Ref<host::GameObject> rocketBullet;
  host::Ref<host::GameObject> experienceParticles;
  host::RoutineHandle reloadSequence;
  int enemiesMask = 0;
  int environmentMask = 0;

  // What the hero did this stage, for the development report.
  int shotsHit = 0;
  int hotReloads = 0;
  int failedReloads = 0;
  int completedReloads = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void CheckHitForRay(const host::Ray& ray);
  // The level flow's form: the ray from the main camera through the finger (origin, direction).
  void CheckHitForRay(host::Vec3 origin, host::Vec3 direction) { CheckHitForRay(host::Ray(origin, direction)); }
  void FireWeaponAt(const host::RaycastHit& hit);
  void SwitchWeapon(WeaponClass weapon);
  void ReloadComplete(ReloadResult res);
  void StartReloadBehaviour();
  void StopReload();
  void HotModeOn();
  void HotModeOff();
  void Pause();
  void UnPause();
  void GameOver();
  void ResetWeaponState();
  void RemoveCurrentWeapon();
  void SpawnWeapon(WeaponClass weapon);

  host::Animator* animator() const;
  // The weapon object of a class once it has been put in hand this stage, else nullptr.
  WeaponController* WeaponOf(WeaponClass weapon) const;

  // The speech-chance generator: the engine's seeded one, shared by every roll of the battle.
  static host::Random& rng();

 private:
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  host::Required<SoundManager> sound_;
  host::Routine ReloadLoop();
  void EndReloadBehaviour();
  void SetAnimatorSpeed(float speed);
  void SendReloadEvent(std::string_view name);

  host::Ref<WeaponController> weapons_[3];
};

}  // namespace vexa
