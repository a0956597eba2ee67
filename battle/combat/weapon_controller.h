// One of the hero's three weapons, a component on each weapon object: takes its numbers from the
// weapon records once, fires at the target the hero resolved, counts the clip and the stock, paces
// shots by the fire rate, rolls critical hits and starts and finishes reloads. "Unlimited" is a flag
// of its own (the gun's stock, the infinite-clip and rifle-ammo perks), never a stock gone negative
// because a clip is larger than the capacity.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/combat/reload_result.h"
#include "battle/level/weapon_class.h"
#include "host/behaviour.h"
#include "host/name_hash.h"
#include "host/particle_effect.h"
#include "host/physics.h"
#include "host/random.h"
#include "host/ref.h"
#include "host/vec3.h"
#include "host/required.h"

namespace vexa::host {
class Animator;
}

namespace vexa {

class PlayerController;
class LevelPlayManager;
class UniverseManager;
class SoundManager;
class AdrenalinManager;

enum class WeaponState : int32_t { idle = 0, timeout = 1, reloading = 2 };

class WeaponController : public host::Behaviour {
 public:
  static constexpr int shotTriggerAnimHash = host::NameHash("Shot");
  static constexpr int reloadStartTriggerAnimHash = host::NameHash("ReloadStart");
  static constexpr int reloadEndTriggerAnimHash = host::NameHash("ReloadEnd");

  host::Ref<host::GameObject> currentBullet;
  float damage = 0.0f;
  float fireRate = 0.0f;
  int maxClipSize = 0;       // -1: unlimited clip
  int maxAmmoCapacity = 0;   // -1: unlimited
  float reloadTime = 0.0f;
  float damageRadius = 0.0f;
  float minHotValue = 0.0f;
  float maxHotValue = 0.0f;
  WeaponClass weaponClass = WeaponClass::gun;
  float criticalDamageChance = 0.0f;
  WeaponState currentState = WeaponState::idle;
  int bulletsInClip = -1;       // negative: unlimited
  int remainingAmmoStock = -1;  // negative: unlimited
  host::Ref<host::ParticleEffect> flashEffect;
  std::vector<host::Ref<host::ParticleEffect>> rocketEffects;
  host::RaycastHit targetHit;

  void Start() override;
  void Update() override;

  void Init();
  bool isInit() const { return isInit_; }
  void Fire(const host::RaycastHit& hit);
  void FireProjectile();
  float CalculateCriticalDmg(float dmg);
  void DrawWeapon();
  void ReloadWeapon();
  void Reloading();
  void ReloadFailed();
  void ReloadComplete(ReloadResult result);
  // Ends a rifle burst; the level flow calls it whenever the finger leaves the field.
  void CheckRifleFire();
  void StopRifleFireSound();

  bool InHand() const;
  // The damage of one shot now: the base damage times the hero's hot multiplier.
  float ShotDamage() const;

 private:
  host::Animator* HeroAnimator() const;
  host::Required<PlayerController> hero_;
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  host::Required<SoundManager> sound_;
  host::Required<AdrenalinManager> adrenalin_;
  void UpdateReloadButton() const;

  float fireTimeout_ = 0.0f;
  float currentTimeout_ = 0.0f;
  int rocketEffect_ = 0;
  host::Vec3 initialBulletPosition_;
  bool isRifleFiring_ = false;
  bool isInit_ = false;
  int requiredMask_ = 0;
};

}  // namespace vexa
