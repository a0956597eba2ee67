// The hoverbot: walks and pauses, opens its gun in range and fires a volley at the barrier, then leaps
// out of sight and lands elsewhere on the field. While airborne it has no collider and takes no
// damage, so a stage cannot be won while it is up there alive; on the ground it is hit as any boss.
#pragma once

#include "battle/enemies/boss_controller.h"
#include "host/tween.h"

namespace vexa {

class HoverbotSoundController;

class HoverbotController : public BossController {
 public:
  static constexpr int openGunTriggerAnimHash = host::NameHash("OpenGun");
  static constexpr int jumpStartTriggerAnimHash = host::NameHash("JumpStart");
  static constexpr int jumpEndTriggerAnimHash = host::NameHash("JumpEnd");
  static constexpr int idleTriggerAnimHash = host::NameHash("Idle");
  static constexpr int freezeTriggerAnimHash = host::NameHash("Freeze");
  // How high the body rises out of sight, and how long it stays up.
  static constexpr float kLeapHeight = 15.0f;
  static constexpr float kAirborneSeconds = 5.0f;

  host::Ref<host::GameObject> robofallSplash;
  host::Ref<host::Transform> visualTransform;
  host::Vec3 direction = host::Vec3::forward();

  std::string_view BossName() const override { return "Hoverbot"; }
  void Update() override;
  void GetDamage(float damage) override;
  void FreezeBoss() override;
  void DeathBoss() override;

  // Steps of the leap.
  void JumpStart();
  void JumpLandingSound();
  void JumpLanding();
  void LegOnTheGround(int leg);

  bool InRange() const;
  // A leap is under way from its start until the landing.
  bool readyToJump() const { return readyToJump_; }
  bool airborne() const;
  int curHitCount() const { return curHitCount_; }
  float attackTimeout() const { return attackTimeout_; }

 protected:
  void StartBoss() override;

 private:
  void EnterAttackWait();
  void StartLeap();
  HoverbotSoundController* hoverbotSound() const;
  void ShakeCamera() const;

  host::Sequence jumpSequence_;
  int curHitCount_ = 0;
  float minXLandingThreshold_ = -1.5f;
  float maxXLandingThreshold_ = -8.0f;
  float walkTimeout_ = 3.0f;
  float currentWalkTimeout_ = 0.0f;
  float idleTimeout_ = 2.0f;
  float currentIdleTimeout_ = 0.0f;
  float attackTimeout_ = 1.0f;
  float currentAttackTimeout_ = 0.0f;
  float jumpReadyTimeout_ = 2.0f;
  float currentJumpReadyTimeout_ = 0.0f;
  bool readyToJump_ = false;
  float randomModifier_ = 0.0f;
};

}  // namespace vexa
