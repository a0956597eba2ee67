// The resurrector: advances on the barrier in a zigzag across its band, each leg a stride towards the
// barrier, and once in range alternates volleys from its muzzles with sideways dodges. It never walks
// into the barrier, and its own part of the death runs as a routine, so it outlives the end of a stage.
#pragma once

#include <vector>

#include "battle/enemies/boss_controller.h"

namespace vexa {

class ResurrectorSoundController;

class ResurrectorController : public BossController {
 public:
  static constexpr int idleTriggerAnimHash = host::NameHash("Idle");
  static constexpr int idleStateAnimHash = host::NameHash("idle");
  static constexpr int destructionStateAnimHash = host::NameHash("Destruction");
  // The nearest the resurrector's centre comes to the barrier's front.
  static constexpr float kBarrierClearance = 1.5f;

  std::vector<host::Ref<host::GameObject>> resurrectorShots;
  host::Ref<host::GameObject> mainBodyMesh;

  std::string_view BossName() const override { return "Resurrector"; }
  void Update() override;
  void FreezeBoss() override;
  void DeathBoss() override;
  void DamageFX() override;

  void SetWalkTarget();
  void SetIdleState();
  // Drops any pending step or attack and stands in the idle pose with fresh timers.
  void StandIdle();
  void ResurrectorFire();

  bool InRange() const;
  bool isUp() const { return isUp_; }
  host::Vec3 targetPosition() const { return targetPosition_; }
  int projectilesShot() const { return projectilesShot_; }
  float randomModifier() const { return randomModifier_; }

 protected:
  void StartBoss() override;

 private:
  void Fire();
  void MoveTo(float progress);
  ResurrectorSoundController* resurrectorSound() const;
  static host::Routine DeathOf(host::Ref<ResurrectorController> boss);

  bool isUp_ = false;
  host::Vec3 targetPosition_;
  host::Vec3 sourcePosition_;
  float targetX_ = 4.0f;
  float targetZ_ = 0.0f;
  float idleTimeout_ = 2.0f;
  float currentIdleTimeout_ = 0.0f;
  int projectilesShot_ = 0;
  float attackMoveDurataion_ = 0.0f;
  float moveDurataion_ = 0.0f;
  float currentDamageTimeout_ = 1.0f;
  float randomModifier_ = 0.0f;
};

}  // namespace vexa
