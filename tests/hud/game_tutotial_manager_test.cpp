// The tutorials of the real Level scene: on a fresh profile stage 1 shows the tap-enemy tutorial after
// a second of play, then the reload tutorial when the clip runs low; each pauses the battle, ignores
// a tap in its first 0.7 s, is marked seen and never shows again; skipping marks nothing.
#include "tests/hud/level_interface_fixture.h"

#include "battle/combat/player_controller.h"
#include "battle/combat/weapon_controller.h"
#include "scenes/level_interface.h"

namespace vexa {
namespace {

class TutorialTest : public LevelInterfaceTest {
 protected:
  static GameTutotialManager& Tutorials() { return GameTutotialManager::Instance(); }
  host::Button* Panel(TutorialType type) const { return Tutorials().panels[static_cast<size_t>(type)].get(); }
};

TEST_F(TutorialTest, StageOneTeachesTappingThenReloadingOnce) {
  Boot(1, false);
  UntilPlaying();
  ASSERT_TRUE(RunUntil([] { return Tutorials().tutorialActive; }, 90));
  EXPECT_GE(Flow().levelTime(), 1.0f);
  host::Button* tap = Panel(TutorialType::tapenemy);
  ASSERT_EQ(Tutorials().activePanel(), tap);
  EXPECT_TRUE(tap->gameObject().activeInHierarchy());
  EXPECT_TRUE(PlayerProfile().enemiesTapTutorialIsShown);
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate);
  // Its text teaches the feature.
  EXPECT_TRUE(Shows(scenes::TutorialText(static_cast<int>(TutorialType::tapenemy))));

  host_.TapWidget(*tap);  // too soon
  EXPECT_TRUE(Tutorials().tutorialActive);
  host_.Seconds(0.7);
  host_.TapWidget(*tap);
  EXPECT_FALSE(Tutorials().tutorialActive);
  EXPECT_FALSE(tap->gameObject().activeSelf());
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);

  host_.Seconds(2.0);
  EXPECT_FALSE(Tutorials().tutorialActive) << "the clip is still full";
  PlayerController::Instance().currentWeapon->bulletsInClip = 2;
  ASSERT_TRUE(RunUntil([] { return Tutorials().tutorialActive; }, 5));
  EXPECT_EQ(Tutorials().activePanel(), Panel(TutorialType::reload));
  EXPECT_TRUE(PlayerProfile().reloadingTutorialIsShown);
  host_.Seconds(0.8);
  host_.TapWidget(*Panel(TutorialType::reload));
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);
  host_.Seconds(3.0);
  EXPECT_FALSE(Tutorials().tutorialActive) << "each tutorial shows once per profile";
}

TEST_F(TutorialTest, EveryTutorialHasItsPanelAndFlagAndSkippingMarksNothing) {
  Boot(2, false);
  UntilPlaying();
  Tutorials().skipTutorials = true;
  for (int t = 0; t < GameTutotialManager::kTutorialCount; ++t) {
    const auto type = static_cast<TutorialType>(t);
    ASSERT_NE(Panel(type), nullptr) << t;
    EXPECT_FALSE(GameTutotialManager::FlagOf(PlayerProfile(), type)) << t;
    EXPECT_NE(std::string(scenes::TutorialText(t)), "") << t;
    EXPECT_FALSE(Flow().TriggerTutorial(type));
    EXPECT_EQ(Flow().currentState, LevelPlayState::playing) << "switched off: the battle goes on";
    EXPECT_FALSE(GameTutotialManager::FlagOf(PlayerProfile(), type)) << t;
  }
  Tutorials().skipTutorials = false;
  // The flags are distinct: showing one sets exactly its own.
  ASSERT_TRUE(Flow().TriggerTutorial(TutorialType::hotreload));
  EXPECT_FALSE(Flow().TriggerTutorial(TutorialType::noammo)) << "one at a time";
  for (int t = 0; t < GameTutotialManager::kTutorialCount; ++t) {
    EXPECT_EQ(GameTutotialManager::FlagOf(PlayerProfile(), static_cast<TutorialType>(t)), t == 10) << t;
  }
}

}  // namespace
}  // namespace vexa
