// The finish screen of the real Level scene: its banner, the experience bar with level-ups or "MAX",
// the counted rows and the continue button that returns to the Menu scene.
#include "tests/hud/level_interface_fixture.h"

#include "config/game_data.h"
#include "host/image.h"
#include "switching/vexa_scenes_manager.h"

namespace vexa {
namespace {

// Ends a stage by hand and reads what the finish screen makes of it. Each test writes the stage's
// experience, and where needed the player's total, then calls GameOver and steps frames until the
// continue button appears. The values have to be set before GameOver, because the screen shows the
// outcome of that call. Experience totals are taken from the game's own level table, so the tests
// hold when the table is tuned.
class FinishScreenTest : public LevelInterfaceTest {
 protected:
  // Waits for the button because the rows are still counting before it appears; their texts are
  // final only then. It gives up after 900 frames and returns false, which the callers assert on.
  bool UntilContinue() {
    return RunUntil([] { return Finish().gameOverContinueButton->gameObject().activeInHierarchy(); }, 60 * 15);
  }
  static const PlayerGameData& Levels() { return GameData::Instance().gameObjects().Player(); }
};

TEST_F(FinishScreenTest, ALostStageShowsItsBannerAfterThreeAndAHalfSecondsAndEmptyPerkSlots) {
  Boot(2);
  UntilPlaying();
  Universe().levelExperience = 30;
  Universe().levelCoins = 12;
  Universe().GameOver(LevelResult::failed);
  // 3.4 s and then 0.2 s more put the two checks on either side of the 3.5 s mark.
  host_.Seconds(3.4);
  EXPECT_FALSE(Finish().gameOverPanel->activeSelf());
  host_.Seconds(0.2);
  ASSERT_TRUE(Finish().gameOverPanel->activeInHierarchy());
  EXPECT_EQ(Finish().stageFailedLabel->text(), "Stage 2 Failed");
  EXPECT_FALSE(Finish().stageCompletePanel->activeSelf());
  ASSERT_TRUE(UntilContinue());
  EXPECT_EQ(Finish().experienceEarned->text(), "+30");
  EXPECT_EQ(Finish().tokensEarned->text(), "+12");
  EXPECT_EQ(Finish().batteriesEarned->text(), "+0");
  EXPECT_FALSE(Finish().experienceBonusEarned->gameObject().activeSelf()) << "no bonus, no bonus counter";
  // An empty slot keeps its frame and hides only its first child, unlike the battle HUD, where an
  // empty slot is hidden as a whole.
  for (const auto& slot : Finish().perksList) {
    EXPECT_TRUE(slot->gameObject().activeSelf());
    EXPECT_FALSE(slot->transform().GetChild(0)->gameObject().activeSelf());
  }
  EXPECT_FALSE(Hud().isShown());
}

TEST_F(FinishScreenTest, AWonStageFillsTheBarThroughALevelUpAndReturnsToTheMenu) {
  Boot(2);
  UntilPlaying();
  // Just short of level 2: the stage's experience carries the bar over the line.
  const uint64_t level2 = Levels().GetTotalExpForLevel(2);
  // Five points short plus the ten earned ends at least five past the threshold of level 2, so
  // exactly one level-up is expected.
  PlayerProfile().totalPlayerExperience = level2 - 5;
  Universe().levelExperience = 10;
  Universe().GameOver(LevelResult::complete);
  host_.Seconds(2.1);
  EXPECT_EQ(Finish().stageCompleteLabel->text(), "Stage 2 Complete");
  ASSERT_TRUE(UntilContinue());
  EXPECT_EQ(Finish().currentLevelLabel->text(), "<size=24>lvl </size>2");
  EXPECT_EQ(Finish().nextLevelLabel->text(), "3");
  EXPECT_EQ(Finish().levelUps(), 1);
  EXPECT_EQ(Finish().batteriesEarned->text(), "+1");

  host_.TapWidget(*Finish().gameOverContinueButton);
  EXPECT_TRUE(VEXAScenesManager::Instance().wasPlayed);
  // The universe manager lives in the Level scene, so its absence tells that the scene has really
  // been left.
  ASSERT_TRUE(RunUntil([] { return UniverseManager::TryInstance() == nullptr; }, 120));
  EXPECT_EQ(VEXAScenesManager::Instance().LoadedSceneType(), GameSceneType::Menu);
}

TEST_F(FinishScreenTest, APlayerAtTheTopSeesMaxAndAFullBar) {
  Boot(2);
  UntilPlaying();
  PlayerProfile().totalPlayerExperience = Levels().GetTotalExpForLevel(Levels().MaxLevel()) + 100000;
  // A total beyond the table gives level 0, not the highest level. The screen has to turn that 0
  // into "MAX", and this check makes sure the test really starts from that case.
  ASSERT_EQ(Levels().GetLevelForTotalExperience(PlayerProfile().totalPlayerExperience), 0);
  Universe().levelExperience = 10;
  Universe().GameOver(LevelResult::complete);
  ASSERT_TRUE(UntilContinue());
  EXPECT_EQ(Finish().currentLevelLabel->text(), "<size=24>lvl </size>MAX");
  EXPECT_EQ(Finish().nextLevelLabel->text(), "MAX");
  EXPECT_EQ(Finish().experienceFillBar->fillAmount(), 1.0f);
}

TEST_F(FinishScreenTest, CrossingIntoTheTopShowsMaxNotLevelZero) {
  Boot(2);
  UntilPlaying();
  const uint64_t top = Levels().GetTotalExpForLevel(Levels().MaxLevel());
  PlayerProfile().totalPlayerExperience = top - 5;
  // Before the stage the player still has a real level; the 1000 points then carry the total at
  // least 995 past the top, so the change to level 0 happens while the bar is filling.
  ASSERT_NE(Levels().GetLevelForTotalExperience(top - 5), 0);
  Universe().levelExperience = 1000;
  Universe().GameOver(LevelResult::complete);
  ASSERT_TRUE(UntilContinue());
  EXPECT_EQ(Finish().currentLevelLabel->text(), "<size=24>lvl </size>MAX");
  EXPECT_EQ(Finish().nextLevelLabel->text(), "MAX");
}

}  // namespace
}  // namespace vexa
