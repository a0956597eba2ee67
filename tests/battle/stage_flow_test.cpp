// A stage of the real Level scene from its opening to its end: the waves come out, walkers reach the
// barrier and strike it, the stage is lost to them or won by killing them through the universe, and
// the end pays out once.
#include "tests/battle/level_fixture.h"

namespace vexa {
namespace {

TEST_F(LevelSceneTest, AStageLeftAloneIsLostToTheWalkersAndPaysWhatWasCollected) {
  Boot(1);
  const uint64_t batteriesBefore = PlayerProfile().playerBatteries;
  ASSERT_TRUE(RunUntil([] { return Universe().isGameOver(); }, 60 * 300));
  EXPECT_EQ(Flow().levelResult, LevelResult::failed);
  EXPECT_EQ(Universe().fenceHP, 0.0f);
  EXPECT_EQ(PlayerProfile().playerStage, 1);
  EXPECT_EQ(PlayerProfile().playerBatteries, batteriesBefore);
  EXPECT_EQ(Count("level_finish"), 1);
  EXPECT_GT(Universe().statsBarrierDamageSustained, Universe().maxFenceHP - 1.0f);
}

}  // namespace
}  // namespace vexa
