// A stage of the real Level scene from its opening to its end: the waves come out, walkers reach the
// barrier and strike it, the stage is lost to them or won by killing them through the universe, and
// the end pays out exactly once, also when the game goes to the background afterwards.
#include "tests/battle/level_fixture.h"

#include "battle/combat/player_controller.h"
#include "profile/statistics_manager.h"

namespace vexa {
namespace {

class StageFlowTest : public LevelSceneTest {
 protected:
  bool WinStage(int maxFrames = 60 * 400) {
    return RunUntil(
        [] {
          KillAllAndBosses();
          return Universe().isGameOver();
        },
        maxFrames);
  }
};

TEST_F(StageFlowTest, TheOpeningWalksTheHeroInAndThenTheBattleStarts) {
  Boot(1, false);
  EXPECT_EQ(Flow().currentState, LevelPlayState::start);
  ASSERT_TRUE(RunUntil([] { return Flow().playerAnimationStarted(); }, 10));
  ASSERT_TRUE(RunUntil([] { return Flow().currentState == LevelPlayState::playing; }, 600));
  // The camera move lasts 2 s; the hero walked towards his place on the deck meanwhile.
  const host::Vec3 hero = PlayerController::Instance().transform().position();
  EXPECT_LT(host::Vec3::Distance(hero, Flow().playerStartTargetPos),
            host::Vec3::Distance(LevelPlayManager::kHeroStartPosition, Flow().playerStartTargetPos));
  EXPECT_EQ(Spawner().currentWaveIndex(), 0);
  host_.Frames(2);
  EXPECT_GT(Spawner().spawnedEnemies(), 0) << "wave 0 starts in the first playing frame";
}

TEST_F(StageFlowTest, AStageLeftAloneIsLostToTheWalkersAndPaysOnlyWhatWasCollected) {
  Boot(1);
  const Profile before = PlayerProfile();
  ASSERT_TRUE(RunUntil([] { return Universe().isGameOver(); }, 60 * 300));
  EXPECT_EQ(Flow().levelResult, LevelResult::failed);
  EXPECT_EQ(Universe().fenceHP, 0.0f);
  EXPECT_GE(Universe().statsBarrierDamageSustained, Universe().maxFenceHP);
  EXPECT_EQ(PlayerProfile().playerStage, 1);
  EXPECT_EQ(PlayerProfile().playerBatteries, before.playerBatteries);
  EXPECT_EQ(PlayerProfile().playerCourage, before.playerCourage);
  ASSERT_EQ(Count("level_finish"), 1);
  EXPECT_EQ(std::get<std::string>(Last("level_finish")->values.at("result")), "failed");
  // The lost stage and the spent courage booked at the start stand.
  const Statistics& finished = PlayerProfile().statisticsQueue.back();
  EXPECT_EQ(finished.leaderbordStats.generalLeaderbordStats.stagesLost, 0);
  EXPECT_GE(finished.leaderbordStats.generalLeaderbordStats.barrierDamageSustained, 500);
  host_.Frames(2);
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate);
}

TEST_F(StageFlowTest, KillingEveryWaveWinsTheStageOnceWithItsPayouts) {
  Boot(2);
  const Profile before = PlayerProfile();
  ASSERT_TRUE(WinStage());
  EXPECT_EQ(Flow().levelResult, LevelResult::complete);
  EXPECT_EQ(Spawner().currentState, SpawnState::spawningComplete);
  // The last kills are still dissolving: the win does not wait for their bodies.
  int dissolving = 0;
  for (const auto& ref : Spawner().enemiesPool()) {
    if (ref && ref->activeSelf() && ref->GetComponent<EnemyController>()->currentMode == CharacterMode::death) dissolving += 1;
  }
  EXPECT_GT(dissolving, 0);
  EXPECT_EQ(Spawner().spawnedEnemies(), Spawner().plan().baseUnitsQuantity);
  EXPECT_EQ(Universe().statsTotalEnemiesKills, Spawner().spawnedEnemies());
  EXPECT_EQ(Universe().statsGunKills, Universe().statsTotalEnemiesKills);
  EXPECT_EQ(Universe().levelBatteries, 1);
  EXPECT_TRUE(Universe().levelPerks.empty());
  EXPECT_GT(Universe().levelExperience, 0);
  EXPECT_EQ(PlayerProfile().playerStage, 3);
  EXPECT_EQ(PlayerProfile().playerBatteries, before.playerBatteries + 1);
  EXPECT_EQ(PlayerProfile().totalPlayerExperience,
            before.totalPlayerExperience + Universe().levelExperience + Universe().bonusExperience);
  EXPECT_EQ(PlayerProfile().playerTokens, before.playerTokens + Universe().levelCoins + Universe().bonusCoins);

  // Late calls change nothing: a rocket landing after the end, a second end, the background and back.
  const Profile after = PlayerProfile();
  Universe().DealDamage(1e6f, {});
  Universe().GameOver(LevelResult::failed);
  Universe().GameOver(LevelResult::complete);
  host_.application().PostPause(true);
  host_.Frames(2);
  host_.application().PostPause(false);
  Universe().UnPause();
  host_.Frames(2);
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate);
  EXPECT_GT(Universe().fenceHP, 0.0f);
  EXPECT_EQ(PlayerProfile().playerStage, after.playerStage);
  EXPECT_EQ(PlayerProfile().playerBatteries, after.playerBatteries);
  EXPECT_EQ(PlayerProfile().totalPlayerExperience, after.totalPlayerExperience);
  EXPECT_EQ(Count("level_finish"), 1);
  // The win cancels the lost stage and the courage booked at its start.
  const Statistics& finished = PlayerProfile().statisticsQueue.back();
  EXPECT_EQ(finished.leaderbordStats.generalLeaderbordStats.stagesLost, -1);
  EXPECT_EQ(finished.generalStats.generalGeneralStats.courageSpent, -1);
  EXPECT_EQ(finished.leaderbordStats.enemiesLeaderbordStats.totalEnemiesKills, Universe().statsTotalEnemiesKills);
}

// A boss stage pays stage / 20 + 4 batteries: 5 at stage 20, 6 at stage 45 (two defenders).
class BossStagePayoutTest : public StageFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(BossStagePayoutTest, ABossStageWinPaysItsBatteriesAndPerksOnlyAfterTheEntranceAndTheEscort) {
  const int stage = GetParam();
  const int batteries = stage / 20 + 4;
  Boot(stage);
  const Profile before = PlayerProfile();
  ASSERT_TRUE(RunUntil(
      [] {
        KillAll();
        return Spawner().currentState == SpawnState::wavesSpawningComplete || Universe().isGameOver();
      },
      60 * 400));
  ASSERT_FALSE(Universe().isGameOver()) << "the waves are out, the boss entrance is still to come";
  ASSERT_TRUE(WinStage());
  EXPECT_EQ(Flow().levelResult, LevelResult::complete);
  EXPECT_EQ(Universe().levelBatteries, batteries);
  EXPECT_LE(Universe().levelPerks.size(), 3u);
  EXPECT_EQ(PlayerProfile().playerStage, stage + 1);
  EXPECT_EQ(PlayerProfile().playerBatteries, before.playerBatteries + static_cast<uint64_t>(batteries));
  // Each perk won is one more use of it in the profile.
  for (const BasePerkGameData* perk : Universe().levelPerks) {
    const int32_t key = static_cast<int32_t>(perk->perkKey);
    EXPECT_EQ(PlayerProfile().perks.at(key), before.perks.at(key) + 1);
  }
  const RecordedEvent* finish = Last("level_finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(std::get<int64_t>(finish->values.at("batteries")), batteries);
  for (size_t i = 0; i < 3; ++i) {
    const std::string& perk = std::get<std::string>(finish->values.at("perk_" + std::to_string(i + 1)));
    EXPECT_EQ(perk == "NA", i >= Universe().levelPerks.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, BossStagePayoutTest, ::testing::Values(20, 45));

TEST_F(StageFlowTest, PausesNestAndTheLastOneRestoresThePlayState) {
  Boot(1);
  Universe().Pause();  // a tutorial
  Universe().Pause();  // the pause menu over it
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate);
  const float elapsed = Spawner().elapsedTime();
  host_.Frames(30);
  EXPECT_EQ(Spawner().elapsedTime(), elapsed) << "a paused battle does not move";
  Universe().UnPause();
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate) << "the tutorial still holds the battle";
  Universe().UnPause();
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);
  Universe().UnPause();  // one too many
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);
}

TEST_F(StageFlowTest, SkippedTutorialsNeitherPauseTheBattleNorMarkTheProfile) {
  Boot(1);
  host_.Frames(90);  // past the first second: the tap-enemy rule holds on stage 1
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);
  EXPECT_FALSE(Universe().isPaused());
  EXPECT_FALSE(PlayerProfile().enemiesTapTutorialIsShown);
  EXPECT_FALSE(Flow().TriggerTutorial(TutorialType::tapenemy));
}

TEST_F(StageFlowTest, EnergyRefillsOneStepPerSecondOnlyWhilePlaying) {
  Boot(3);
  Universe().energy = 0.0f;
  host_.Frames(1);
  const float step = Universe().energyRecoverySpeed;
  ASSERT_GT(step, 0.0f);
  EXPECT_FLOAT_EQ(Universe().energy, step) << "the timer starts full: the first refill comes at once";
  host_.Frames(60);
  EXPECT_FLOAT_EQ(Universe().energy, 2 * step);
  Universe().Pause();
  host_.Frames(120);
  EXPECT_FLOAT_EQ(Universe().energy, 2 * step);
  Universe().UnPause();
}

TEST_F(StageFlowTest, AdrenalineStartsOnceWhenTheBarrierRunsLow) {
  Boot(1);
  Universe().DealDamage(Universe().maxFenceHP * 0.85f, {});
  host_.Frames(1);
  EXPECT_TRUE(Flow().adrenalinWasActive());
  EXPECT_FALSE(Universe().isGameOver());
}

}  // namespace
}  // namespace vexa
