// The wave plan of a stage, from its number and the catalogue's first stages alone.
#include <gtest/gtest.h>

#include <numeric>

#include "battle/level/spawn_manager.h"

namespace vexa {
namespace {

using Plan = SpawnManager::Plan;
// About a billion, far above the highest stage planned here, so a class with this first stage does
// not become available.
constexpr int kNever = 1 << 30;

// Makes the first classes available from stage 1 and leaves the others out. With 3, the array
// starts 1, 1, 1 and the other nine entries are kNever.
std::array<int, 12> AvailableUpTo(int classes) {
  std::array<int, 12> a;
  a.fill(kNever);
  for (int k = 0; k < classes; ++k) a[static_cast<size_t>(k)] = 1;
  return a;
}

// The shipped catalogue's first stages, class by class.
constexpr std::array<int, 12> kShipped = {1, 3, 6, 9, 13, 17, 21, 31, 41, 51, 71, 91};

// The coefficients come from a newly made SpawnManager, so the exact figures below follow its
// defaults and must be worked out again when those change.
Plan MakePlan(int stage, const std::array<int, 12>& available) {
  SpawnManager defaults;
  return SpawnManager::MakePlan(stage, available, defaults.enemiesCoeff, defaults.enemiesProbCoeff);
}

int Entries(const Plan& plan) {
  int n = 0;
  for (const auto& wave : plan.enemiesInWaves) n += static_cast<int>(wave.size());
  return n;
}

TEST(SpawnPlanTest, StageOneWithOnlyTheWeakWalkerPlansNineteenInEightGrowingWaves) {
  const Plan plan = MakePlan(1, AvailableUpTo(1));
  EXPECT_EQ(plan.baseUnitsQuantity, 19);
  EXPECT_EQ(plan.enemies[0], 0);  // every planned walker has been drawn into a wave
  // Five waves of 2 and three of 3 make the 19 planned units.
  EXPECT_EQ(plan.countEnemiesInWave, (std::vector<int>{2, 2, 2, 2, 2, 3, 3, 3}));
  EXPECT_NEAR(plan.waveInterval, 10.74f, 1e-4f);
  for (const auto& wave : plan.enemiesInWaves) {
    for (EnemyClass c : wave) EXPECT_EQ(c, EnemyClass::weakWalker);
  }
  EXPECT_TRUE(plan.bossEnemies.empty());
}

TEST(SpawnPlanTest, StageTenWithThreeWalkerClassesOverPlansAndDrawsTheEscortFromWhatIsLeft) {
  std::array<int, 12> counts{};
  const Plan plan = MakePlan(10, AvailableUpTo(3));
  EXPECT_EQ(plan.baseUnitsQuantity, 22);
  EXPECT_EQ(plan.length, 3);
  // Three waves of 2, four of 3 and one of 4 make 22.
  EXPECT_EQ(plan.countEnemiesInWave, (std::vector<int>{2, 2, 2, 3, 3, 3, 3, 4}));
  // 14 + 9 + 6 planned, 22 released in the waves: the escort comes from the counts still standing.
  for (const auto& wave : plan.enemiesInWaves) {
    for (EnemyClass c : wave) counts[static_cast<size_t>(c)] += 1;
  }
  for (EnemyClass c : plan.bossEnemies) counts[static_cast<size_t>(c)] += 1;
  // What was drawn plus what is left must give the planned number for each class, so no unit is
  // lost or taken twice. Of the 29 planned, 22 go to the waves and 2 to the escort, which leaves
  // 5.
  EXPECT_EQ(counts[0] + plan.enemies[0], 14);
  EXPECT_EQ(counts[1] + plan.enemies[1], 9);
  EXPECT_EQ(counts[2] + plan.enemies[2], 6);
  EXPECT_EQ(plan.bossEnemies, (std::vector<EnemyClass>{EnemyClass::strongWalker, EnemyClass::weakWalker}));
}

TEST(SpawnPlanTest, TheMostNumerousClassComesFirstAndClassesInterleave) {
  const Plan plan = MakePlan(10, AvailableUpTo(3));
  ASSERT_FALSE(plan.enemiesInWaves.empty());
  EXPECT_EQ(plan.enemiesInWaves[0][0], EnemyClass::weakWalker);
  bool sawMedium = false;
  for (const auto& wave : plan.enemiesInWaves) {
    for (EnemyClass c : wave) sawMedium = sawMedium || c == EnemyClass::mediumWalker;
  }
  EXPECT_TRUE(sawMedium);
}

TEST(SpawnPlanTest, EveryStageReleasesAtLeastItsUnitsAtAPaceOfFiveToTwentySeconds) {
  for (int stage : {1, 4, 5, 24, 25, 60, 99, 150, 300, 1000, 5000}) {
    // Names the stage in a failure message, since the checks are the same for each pass.
    SCOPED_TRACE(stage);
    const Plan plan = MakePlan(stage, kShipped);
    EXPECT_GE(plan.waveInterval, 5.0f);
    EXPECT_LE(plan.waveInterval, 20.0f);
    EXPECT_EQ(static_cast<int>(plan.enemiesInWaves.size()), plan.waveCount);
    // The list of wave sizes and the waves themselves are separate parts of the plan and have to
    // agree.
    EXPECT_EQ(std::accumulate(plan.countEnemiesInWave.begin(), plan.countEnemiesInWave.end(), 0), Entries(plan));
    EXPECT_GE(Entries(plan), plan.baseUnitsQuantity);
    // Every fifth stage has an escort, and its size uses whole division: stage 25 gets 25 / 16 + 2
    // = 3 and stage 60 gets 5. Other stages have none.
    EXPECT_EQ(static_cast<int>(plan.bossEnemies.size()), stage % 5 == 0 ? stage / 16 + 2 : 0);
  }
}

// With no class available the plan still needs one to draw from, so its length is 1 and the waves
// are filled as usual.
TEST(SpawnPlanTest, ACatalogueWithNothingAvailablePlansWeakWalkersInsteadOfNothing) {
  const Plan plan = MakePlan(3, AvailableUpTo(0));
  EXPECT_EQ(plan.length, 1);
  EXPECT_GE(Entries(plan), plan.baseUnitsQuantity);
}

TEST(SpawnPlanTest, WeaponsFollowTheShooterKind) {
  EXPECT_EQ(SpawnManager::GenerateEnemyWeapon(EnemyClass::strongWalker), WeaponClass::none);
  EXPECT_EQ(SpawnManager::GenerateEnemyWeapon(EnemyClass::mediumShooter), WeaponClass::gun);
  EXPECT_EQ(SpawnManager::GenerateEnemyWeapon(EnemyClass::weakRifleShooter), WeaponClass::rifle);
  EXPECT_EQ(SpawnManager::GenerateEnemyWeapon(EnemyClass::strongRocketShooter), WeaponClass::rocket);
  EXPECT_FLOAT_EQ(SpawnManager::LayerWalkFactor(5), 1.0f);
  // Layer 9 is slower than both 5 and 11, so the factor does not simply fall as the layer number
  // rises.
  EXPECT_FLOAT_EQ(SpawnManager::LayerWalkFactor(9), 0.7f);
  EXPECT_FLOAT_EQ(SpawnManager::LayerWalkFactor(11), 1.0f);
}

}  // namespace
}  // namespace vexa
