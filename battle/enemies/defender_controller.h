// The defender: a walker that alternates walking and pausing, stops at its attack range to fire a
// volley at the barrier, and after each volley charges in a flash strike that slams into the barrier
// for triple damage before it retreats. An EMP, a knock-back or its death cancels a strike under way.
#pragma once

#include <vector>

#include "battle/enemies/boss_controller.h"
#include "host/tween.h"

namespace vexa {

class DefenderSoundController;

class DefenderController : public BossController {
 public:
  static constexpr int idleTriggerAnimHash = host::NameHash("Idle");

  std::vector<host::Ref<host::GameObject>> bottomEnginesPFX;
  host::Ref<host::GameObject> rearEnginesPFX;
  host::Ref<host::GameObject> rightLegPFX;
  host::Ref<host::GameObject> leftLegPFX;
  host::Ref<host::GameObject> smokePFX;

  std::string_view BossName() const override { return "Defender"; }
  void Update() override;

  void FreezeBoss() override;
  void DeathBoss() override;

  // Animation events of its clips.
  void ShootPFX(int on);
  void ShootSFX(int on);
  void LegOnTheGround(int leg);
  // Steps of the flash strike.
  void Charge(int level);
  void FlashStrike();
  void FlashComplete();

  bool CanAttack() const;
  bool readyToFlash() const { return readyToFlash_; }
  bool flashing() const { return flashSequence_.IsActive(); }
  int curHitCount() const { return curHitCount_; }
  float attackTimeout() const { return attackTimeout_; }
  float randomModifier() const { return randomModifier_; }

 protected:
  void StartBoss() override;

 private:
  void EnterAttackWait();
  void DefenderShoot();
  void StopAllEffects();
  void BuildFlashStrike();
  DefenderSoundController* defenderSound() const;

  int curHitCount_ = 0;
  float currentIdleTimeout_ = 0.0f;
  float idleTimeout_ = 2.0f;
  float currentWalkTimeout_ = 0.0f;
  float walkTimeout_ = 3.0f;
  float currentAttackTimeout_ = 0.0f;
  float attackTimeout_ = 1.0f;
  float minXFlahsThreshold_ = -5.0f;
  float maxXFlashThreshold_ = -11.0f;
  bool readyToFlash_ = false;
  host::Sequence flashSequence_;
  float randomModifier_ = 0.0f;
};

}  // namespace vexa
