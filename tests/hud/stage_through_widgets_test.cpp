// Stage 1 on a fresh profile played through the interface alone, from the loading screen to the finish
// screen and back to the Menu scene: the opening dialogue skipped with its button, the tutorials tapped
// away, the pause menu's quit, the finish screen's continue; and every fixed text of the in-level
// interface read from the widget tree where it shows.
#include "tests/hud/level_interface_fixture.h"

#include "battle/battle_events.h"
#include "host/animator.h"
#include "hud/info_text_controller.h"
#include "hud/level_text_manager.h"
#include "switching/vexa_scenes_manager.h"

namespace vexa {
namespace {

class StageThroughWidgetsTest : public LevelInterfaceTest {
 protected:
  // Presses whatever the interface asks for: the dialogue's skip, a tutorial panel once readable.
  void PassInterface() {
    SkipDialogueIfShown();
    GameTutotialManager& tutorials = GameTutotialManager::Instance();
    if (tutorials.tutorialActive && tutorials.tutorialDisplayTime() >= 0.8f) host_.TapWidget(*tutorials.activePanel());
  }
  host::Button& Named(const char* name) {
    for (host::Button* b : host::Engine::Current().world().ComponentsOf<host::Button>()) {
      if (b->gameObject().name() == name) return *b;
    }
    ADD_FAILURE() << "no button " << name;
    return *Hud().pauseButton;
  }
};

TEST_F(StageThroughWidgetsTest, FromTheLoadingScreenToTheMenuByPressingWidgets) {
  Boot(1, false);
  ASSERT_TRUE(RunUntil(
      [this] {
        PassInterface();
        return Flow().currentState == LevelPlayState::playing && !GameTutotialManager::Instance().tutorialActive;
      },
      60 * 60));
  EXPECT_TRUE(Shows("Stage 1"));
  EXPECT_TRUE(Shows("Start"));
  // Play on until the tap tutorial has been seen and dismissed.
  ASSERT_TRUE(RunUntil(
      [this] {
        PassInterface();
        return PlayerProfile().enemiesTapTutorialIsShown && !GameTutotialManager::Instance().tutorialActive &&
               Flow().currentState == LevelPlayState::playing;
      },
      60 * 10));
  host_.TapWidget(*Hud().pauseButton);
  host_.TapWidget(Named("QuitButton"));
  host_.TapWidget(Named("ConfirmQuitButton"));
  ASSERT_TRUE(Universe().isGameOver());
  EXPECT_TRUE(Shows("Stage"));
  EXPECT_TRUE(Shows("Failed"));
  ASSERT_TRUE(RunUntil([] { return Finish().gameOverContinueButton->gameObject().activeInHierarchy(); }, 60 * 15));
  EXPECT_TRUE(Shows("Stage 1 Failed"));
  host_.TapWidget(*Finish().gameOverContinueButton);
  ASSERT_TRUE(RunUntil([] { return VEXAScenesManager::Instance().LoadedSceneType() == GameSceneType::Menu &&
                                   !VEXAScenesManager::Instance().IsLoading(); },
                       300));
  EXPECT_TRUE(VEXAScenesManager::Instance().wasPlayed);
  EXPECT_EQ(UniverseManager::TryInstance(), nullptr);
}

TEST_F(StageThroughWidgetsTest, TheFixedTextsShowWhereTheyBelong) {
  Boot(5);
  UntilPlaying();
  EXPECT_TRUE(Hud().hudPanel->GetComponent<host::Animator>()->GetBool("displayHUD"));
  Hud().dialogPanel->PlayDialog("boss");
  EXPECT_TRUE(Hud().dialogPanel->gameObject().GetComponent<host::Animator>()->GetBool("showShutters"));
  EXPECT_FALSE(Hud().hudPanel->GetComponent<host::Animator>()->GetBool("displayHUD"));
  Hud().dialogPanel->CancelDialog();
  host_.Seconds(0.6);
  EXPECT_FALSE(Hud().dialogPanel->gameObject().GetComponent<host::Animator>()->GetBool("showShutters"));
  LevelTextManager& banner = LevelTextManager::Instance();
  banner.ShowLevelText(LevelText::bossMode);
  EXPECT_TRUE(Shows("Boss"));
  EXPECT_TRUE(Shows("Has Arrived!!!"));
  banner.ShowLevelText(LevelText::levelStart);
  EXPECT_TRUE(Shows("Stage 5"));
  EXPECT_TRUE(Shows("Start"));
  banner.ShowLevelText(LevelText::levelComplete);
  EXPECT_TRUE(Shows("Stage"));
  EXPECT_TRUE(Shows("Complete"));
  EXPECT_EQ(banner.levelTextCondition->color(), banner.completeColor);
  banner.ShowLevelText(LevelText::levelFailed);
  EXPECT_TRUE(Shows("Failed"));
  EXPECT_EQ(banner.levelTextLabel->color(), banner.failedColor);
  // The end banners stay until the finish screen; those of a running battle are a moment.
  banner.ShowLevelText(LevelText::bossMode);
  host_.Seconds(LevelTextManager::kBannerSeconds + 0.1);
  EXPECT_FALSE(banner.levelTextPanel->activeSelf()) << "a banner is a moment, not a wall";

  // The hero's remarks in the info text, with their fades, as the battle tells them.
  RaiseBattleEvent(GrenadesRanOut{});
  host_.Frames(1);
  EXPECT_TRUE(Shows("No more grenades! They can be refilled in <color=#FFC600>Equipment</color> -> "
                    "<color=#FFC600>Battle Gear</color> menu."));
  RaiseBattleEvent(RemarkSaid{Remark::LevelStart, 0});  // shown for 1.7 s with 0.2 s fades
  auto& info = *Hud().gameObject().GetComponent<InfoTextController>();
  host_.Frames(1);
  EXPECT_TRUE(Shows("<color=#FFC600>Jack:</color> Here they come. Hold the line!")) << "the subtitle of line 0";
  EXPECT_GT(info.opacity(), 0.0f);
  EXPECT_LT(info.opacity(), 1.0f);
  host_.Seconds(0.25);
  EXPECT_EQ(info.opacity(), 1.0f);
  host_.Seconds(1.6);
  EXPECT_EQ(info.opacity(), 1.0f) << "still fully shown at 1.85 s";
  host_.Seconds(0.3);
  EXPECT_EQ(info.currentState(), TextState::idle) << "gone by 2.15 s";
  EXPECT_EQ(info.opacity(), 0.0f);
  bool subtitle = false;
  for (const std::string& t : VisibleTexts()) subtitle = subtitle || t.rfind("<color=#FFC600>Jack:</color> ", 0) == 0;
  EXPECT_FALSE(subtitle);
}

}  // namespace
}  // namespace vexa
