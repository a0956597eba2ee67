// The barrier's devices and the scripted player through the real Level scene: the shock guns zap
// attackers and spend energy, pickups fly away and are gone, the drone shoots and recovers when its
// target dies, and the scripted player wins stage 1 through taps alone.
#include <gtest/gtest.h>

#include "autoplay/auto_player.h"
#include "battle/combat/coin_controller.h"
#include "battle/combat/drone_controller.h"
#include "battle/combat/experience_controller.h"
#include "battle/combat/shock_guns_manager.h"
#include "tests/battle/combat/combat_fixture.h"

namespace vexa {
namespace {

TEST_F(CombatTest, TheShockGunsZapTheBarriersAttackersAndSpendEnergy) {
  BootStage(7);
  ShockGunsManager& guns = *Universe().fence->GetComponent<ShockGunsManager>();
  ASSERT_TRUE(guns.enabled());
  ASSERT_TRUE(RunUntil([] { return !Flow().listOfEnemiesAttackingFence.empty(); }, 60 * 120));
  // No recovery in between, so what the zaps spend shows.
  Universe().energyRecoverySpeed = 0.0f;
  Universe().energy = Universe().maxEnergy;
  const int before = guns.zaps();
  ASSERT_TRUE(RunUntil([&] { return guns.zaps() > before; }, 60 * 3)) << "zaps at the guns' rate";
  EXPECT_FLOAT_EQ(Universe().energy, Universe().maxEnergy - guns.energyRequirements * (guns.zaps() - before));
  // Without the energy for a zap the guns stay silent.
  Universe().energy = 0.0f;
  const int zaps = guns.zaps();
  host_.Seconds(2.0);
  EXPECT_EQ(guns.zaps(), zaps);
}

TEST_F(CombatTest, AKillDropsPickupsThatFlyAwayAndAreGone) {
  BootStage(1);
  EnemyController* enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  Universe().DamageEnemy(enemy->gameObject(), enemy->hp + 1.0f, PlayerDamageType::weapon);
  host_.Frames(1);
  auto pickups = [] {
    return host::Engine::Current().world().ComponentsOf<ExperienceController>().size() +
           host::Engine::Current().world().ComponentsOf<CoinController>().size();
  };
  EXPECT_EQ(pickups(), 2u);
  ASSERT_TRUE(RunUntil([&] { return pickups() == 0; }, 60 * 8));
}

TEST_F(CombatTest, TheDroneRisesShootsTheEnemyNearestTheBarrierAndRecoversWhenItsTargetDies) {
  BootStage(10);
  DroneController& drone = *Universe().drone->GetComponent<DroneController>();
  EXPECT_EQ(drone.state(), DroneState::down);
  ASSERT_TRUE(RunUntil([&] { return drone.state() == DroneState::readytofire; }, 60 * 120));
  host::GameObject* target = drone.target();
  ASSERT_NE(target, nullptr);
  Universe().DamageEnemy(*target, 1e6f, PlayerDamageType::weapon);
  host_.Frames(2);
  EXPECT_TRUE(drone.state() != DroneState::readytofire || drone.target() != target)
      << "a dead target sends the drone back to choosing";
  ASSERT_TRUE(RunUntil([&] { return drone.shots() > 0; }, 60 * 60));
}

TEST_F(CombatTest, TheDroneFliesHomeAfterTwoSecondsInAllWithNobodyNear) {
  BootStage(10);
  DroneController& drone = *Universe().drone->GetComponent<DroneController>();
  ASSERT_TRUE(RunUntil([&] { return drone.state() == DroneState::timeout || drone.state() == DroneState::readytofire; },
                       60 * 120));
  // The drone's view of the field is set frame by frame: nobody near, then a straggler that wakes
  // it without coming into reach, then nobody again.
  host::GameObject& straggler = host::GameObject::Create("straggler");
  straggler.transform().SetPosition({Universe().fence->transform().position().x - drone.radius - 0.5f, 0.0f, 0.0f});
  const auto frames = [&](int n, bool near) {
    for (int i = 0; i < n && drone.state() != DroneState::goingdown; ++i) {
      Universe().enemiesObject.clear();
      if (near) Universe().enemiesObject.emplace_back(straggler);
      host_.Frames(1);
    }
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        Universe().enemiesObject.clear();
        return drone.state() == DroneState::normal;
      },
      60 * 3));
  frames(90, false);
  frames(6, true);
  ASSERT_EQ(drone.state(), DroneState::normal) << "a straggler out of reach is not shot";
  frames(45, false);
  EXPECT_EQ(drone.state(), DroneState::goingdown) << "1.5 s and 0.75 s with nobody near add up";
}

TEST_F(CombatTest, TheScriptedPlayerWinsStageOneThroughTapsAlone) {
  AutoPlayer player(host_, AutoPlayerOptions{.skill = 0.8f, .seed = 3});
  Boot(1, false);
  ASSERT_TRUE(RunUntil([] { return Universe().isGameOver(); }, 60 * 300));
  EXPECT_EQ(Flow().levelResult, LevelResult::complete);
  EXPECT_GT(player.taps(), 0);
  EXPECT_GT(Hero().shotsHit, 0);
}

}  // namespace
}  // namespace vexa
