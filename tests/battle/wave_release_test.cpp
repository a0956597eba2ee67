// Waves of the real Level scene come out on their timer while the field is busy, early when the field
// is down to one enemy, each over a few frames and never an entry twice.
#include "tests/battle/level_fixture.h"

namespace vexa {
namespace {

class WaveReleaseTest : public LevelSceneTest {};

TEST_F(WaveReleaseTest, TheNextWaveWaitsForItsTimerWhileTheFieldIsBusy) {
  Boot(1);
  ProfileManager::Instance().godMode = true;  // the barrier holds; the waves pile up
  ASSERT_TRUE(RunUntil([] { return Spawner().currentWaveIndex() == 1; }, 120));
  const float interval = Spawner().plan().waveInterval;
  ASSERT_TRUE(RunUntil([] { return Spawner().currentWaveIndex() == 2; }, 60 * 30));
  // Wave 1 came out when the play time reached one interval, not before.
  EXPECT_GE(Spawner().elapsedTime(), interval - 1e-3f);
  EXPECT_LT(Spawner().elapsedTime(), interval + 0.1f);
  EXPECT_EQ(Spawner().spawnedEnemies(), 4);
  EXPECT_EQ(Universe().enemiesObject.size(), 4u);
}

TEST_F(WaveReleaseTest, ANearlyEmptyFieldCallsTheNextWaveAtOnce) {
  Boot(1);
  ASSERT_TRUE(RunUntil([] { return Spawner().currentWaveIndex() == 1 && Universe().enemiesObject.size() == 2; }, 120));
  const float before = Spawner().elapsedTime();
  // One of the two goes down: the other is alone, and wave 1 follows long before its timer.
  Universe().DamageEnemy(*Universe().enemiesObject[0], 1e6f, PlayerDamageType::weapon);
  ASSERT_TRUE(RunUntil([] { return Spawner().currentWaveIndex() == 2; }, 30));
  EXPECT_LT(Spawner().elapsedTime() - before, 1.0f);
  EXPECT_LT(Spawner().elapsedTime(), Spawner().plan().waveInterval);
}

TEST_F(WaveReleaseTest, ABigWaveComesOutOverAFewFramesEachEntryOnce) {
  Boot(60);
  ProfileManager::Instance().godMode = true;
  int lastSpawned = 0;
  int framesWithSpawns = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        const int now = Spawner().spawnedEnemies();
        framesWithSpawns += now > lastSpawned ? 1 : 0;
        lastSpawned = now;
        return Spawner().currentState == SpawnState::wavesSpawningComplete ||
               Spawner().currentState == SpawnState::spawningComplete;
      },
      60 * 300));
  int planned = 0;
  for (const auto& wave : Spawner().plan().enemiesInWaves) planned += static_cast<int>(wave.size());
  EXPECT_LE(Spawner().spawnedEnemies(), planned);
  EXPECT_GE(Spawner().spawnedEnemies(), Spawner().plan().baseUnitsQuantity);
  EXPECT_GT(framesWithSpawns, Spawner().plan().waveCount) << "waves are spread over frames";
  // Boss stage: the escort follows the entrance, then nothing more comes.
  ASSERT_TRUE(RunUntil([] { return Spawner().currentState == SpawnState::spawningComplete; }, 60 * 30));
  EXPECT_EQ(Spawner().spawnedEnemies(), lastSpawned + Spawner().plan().bossWaveContent);
}

TEST_F(WaveReleaseTest, AVeryHighStageReleasesEveryWaveAndFinishes) {
  Boot(1999);
  // Cleared as fast as it comes, each wave is called by the nearly empty field: all of them come out.
  ASSERT_TRUE(RunUntil(
      [] {
        KillAll();
        return Spawner().currentState == SpawnState::spawningComplete || Universe().isGameOver();
      },
      60 * 120))
      << "wave " << Spawner().currentWaveIndex() << " of " << Spawner().plan().waveCount;
  EXPECT_EQ(Spawner().currentWaveIndex(), Spawner().plan().waveCount - 1);
  EXPECT_GE(Spawner().spawnedEnemies(), Spawner().plan().baseUnitsQuantity);
  ASSERT_TRUE(RunUntil([] { KillAll(); return Universe().isGameOver(); }, 60 * 10));
  EXPECT_EQ(Flow().levelResult, LevelResult::complete);
}

TEST_F(WaveReleaseTest, OnAPortraitPhoneEnemiesAppearAsFarOutAsOnAWideScreen) {
  host_.display().SetScreenSize(720, 1280);
  Boot(1);
  ASSERT_TRUE(RunUntil([] { return !Universe().enemiesObject.empty(); }, 600));
  EXPECT_FLOAT_EQ(Spawner().minX(), -15.0f);
  EXPECT_FLOAT_EQ(Spawner().maxX(), -11.0f);
  for (const auto& enemy : Universe().enemiesObject)
    EXPECT_LE(enemy->transform().position().x, -10.5f) << "an enemy appeared close to the barrier";
}

}  // namespace
}  // namespace vexa
