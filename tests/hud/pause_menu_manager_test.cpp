// The pause menu of the real Level scene, pressed through its widgets: it opens only while the battle
// plays, resumes into the state it interrupted with "game_resume", switches music and sound effects
// in the profile, and quits as a lost stage through the one game over with "game_quit".
#include "tests/hud/level_interface_fixture.h"

#include "fx/toggle_controller.h"
#include "host/rect_transform.h"
#include "host/text.h"
#include "host/toggle.h"
#include "host/image.h"
#include "hud/level_text_manager.h"
#include "hud/pause_menu_manager.h"

namespace vexa {
namespace {

// Presses the pause menu's real buttons and follows the effect into the battle state, the profile,
// the analytics events and the finish screen. Buttons without a field of their own are found by
// object name under the panel; events are read back through Count and Last from the recording sink
// that Boot installs. The menu opens only from a playing battle, so the tests pass the opening
// dialogue with UntilPlaying before they use it.
class PauseMenuTest : public LevelInterfaceTest {
 protected:
  static PauseMenuManager& Pause() { return *Hud().pauseMenuPanel->GetComponent<PauseMenuManager>(); }
  // Searches hidden children too, since the quit question's buttons are inactive until it opens. A
  // wrong name records a failure and returns the pause button, because a reference has to point at
  // something; the test then runs on, so the first failure reported is the one to read.
  host::Button& ChildButton(const char* name) {
    for (host::Button* b : Hud().pauseMenuPanel->GetComponentsInChildren<host::Button>(true)) {
      if (b->gameObject().name() == name) return *b;
    }
    ADD_FAILURE() << "no button " << name;
    return *Hud().pauseButton;
  }
};

TEST_F(PauseMenuTest, PauseAndResumeThroughTheButtons) {
  Boot(2);
  UntilPlaying();
  host_.TapWidget(*Hud().pauseButton);
  ASSERT_TRUE(Hud().pauseMenuPanel->activeInHierarchy());
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate);
  const float energy = Universe().energy;
  host_.Seconds(2.0);
  // An exact comparison is right here: while paused nothing may add even a fraction to the pool.
  EXPECT_EQ(Universe().energy, energy) << "a paused battle refills nothing";
  host_.TapWidget(ChildButton("ResumeButton"));
  EXPECT_FALSE(Hud().pauseMenuPanel->activeSelf());
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);
  EXPECT_EQ(Count("game_resume"), 1);
  EXPECT_TRUE(Last("game_resume")->values.empty());
}

// The phone's back key: pause while playing, then one step back per press (the quit question, then
// the menu), and nothing while a dialogue holds the battle.
TEST_F(PauseMenuTest, TheBackKeyPausesAndStepsBack) {
  // The press is only queued as input; the frame that follows lets the game read it and act on it.
  auto back = [this] {
    host_.input().PressBackKey();
    host_.Frames(1);
  };
  Boot(1);
  ASSERT_TRUE(RunUntil([] { return Hud().dialogPanel->IsShown(); }, 600));
  back();
  EXPECT_FALSE(Hud().pauseMenuPanel->activeSelf()) << "a dialogue is not a running battle";
  EXPECT_TRUE(Hud().dialogPanel->IsShown());
  UntilPlaying();

  back();
  ASSERT_TRUE(Hud().pauseMenuPanel->activeInHierarchy());
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate);
  // Idle frames without a new press: a key press that counted on more than one frame would close
  // the menu again here.
  host_.Frames(3);
  EXPECT_TRUE(Hud().pauseMenuPanel->activeSelf()) << "one press is one step";
  back();
  EXPECT_FALSE(Hud().pauseMenuPanel->activeSelf());
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);
  EXPECT_EQ(Count("game_resume"), 1);

  back();
  host_.TapWidget(ChildButton("QuitButton"));
  ASSERT_TRUE(Pause().quitGamePopUp->activeInHierarchy());
  back();
  EXPECT_FALSE(Pause().quitGamePopUp->activeSelf());
  EXPECT_TRUE(Hud().pauseMenuPanel->activeSelf()) << "back from the quit question leaves the menu open";
  EXPECT_FALSE(Universe().isGameOver());
  back();
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);
  // Two in total, one for each return to the battle. Closing the quit question with the back key
  // only went back to the menu and must not have added a third.
  EXPECT_EQ(Count("game_resume"), 2);

  Universe().GameOver(LevelResult::failed);
  back();
  EXPECT_FALSE(Hud().pauseMenuPanel->activeSelf()) << "a finished stage does not pause";
}

TEST_F(PauseMenuTest, ThePanelOpensOnlyWhileTheBattlePlays) {
  Boot(1);
  ASSERT_TRUE(RunUntil([] { return Hud().dialogPanel->IsShown(); }, 600));
  // Calls the HUD directly instead of tapping, so the refusal has to come from OpenPausePanel
  // itself and not from a covered or hidden button.
  Hud().OpenPausePanel();  // the application went to the background during the dialogue
  EXPECT_FALSE(Hud().pauseMenuPanel->activeSelf());
  UntilPlaying();
  Universe().GameOver(LevelResult::failed);
  Hud().OpenPausePanel();
  EXPECT_FALSE(Hud().pauseMenuPanel->activeSelf()) << "a finished stage does not pause";
}

TEST_F(PauseMenuTest, SwitchesAreKeptInTheProfileAndShowTheirState) {
  Boot(2);
  UntilPlaying();
  // The knob covers the caption not meant and the one meant is dark.
  auto showsOn = [](const host::Toggle& toggle) {
    const auto* look = toggle.gameObject().GetComponent<ToggleController>();
    const host::Vec2 knob = host::RectTransform::Of(*look->checkMark).anchoredPosition();
    const host::Color on = look->textOn->GetComponent<host::Text>()->color();
    const host::Color off = look->textOff->GetComponent<host::Text>()->color();
    // The two captions have to agree: the one for on is black exactly when the one for off is
    // white. This runs on every call, so a half-updated switch fails even if the returned value
    // looks right.
    EXPECT_EQ(on == host::Color::black(), off == host::Color::white());
    // On needs both signs, the knob on the right side and the dark caption.
    return knob.x > 100.0f && on == host::Color::black();
  };
  host_.TapWidget(*Hud().pauseButton);
  ASSERT_TRUE(Pause().musicToggle->isOn());
  EXPECT_TRUE(showsOn(*Pause().musicToggle));
  host_.TapWidget(*Pause().musicToggle);
  EXPECT_FALSE(PlayerProfile().musicEnabled);
  EXPECT_FALSE(showsOn(*Pause().musicToggle)) << "the switch shows what it is";
  EXPECT_FALSE(Pause().musicToggle->graphic()->enabled());
  EXPECT_TRUE(showsOn(*Pause().sfxToggle));
  host_.TapWidget(*Pause().sfxToggle);
  EXPECT_FALSE(PlayerProfile().SFXEnabled);
  EXPECT_FALSE(showsOn(*Pause().sfxToggle));
  host_.TapWidget(ChildButton("ResumeButton"));
  // Written straight to the profile, so no toggle event can carry the change; the menu has to read
  // the profile when it opens. Only music is turned back on, which shows that the two switches do
  // not follow each other.
  PlayerProfile().musicEnabled = true;  // changed elsewhere while the menu was closed
  host_.TapWidget(*Hud().pauseButton);
  EXPECT_TRUE(Pause().musicToggle->isOn()) << "opening again shows the profile's switches";
  EXPECT_TRUE(showsOn(*Pause().musicToggle));
  EXPECT_FALSE(Pause().sfxToggle->isOn());
  EXPECT_FALSE(showsOn(*Pause().sfxToggle));
}

TEST_F(PauseMenuTest, QuittingLosesTheStageKeepingWhatWasCollected) {
  Boot(2);
  UntilPlaying();
  Universe().levelExperience = 40;
  Universe().levelCoins = 9;
  // Takes the barrier below its full value, so an event that reported the maximum instead of what
  // remains would not match.
  Universe().DealDamage(100.0f, {});
  // Taken before the quit, because the game over adds the stage's experience to this total.
  const uint64_t exp = PlayerProfile().totalPlayerExperience;
  const uint64_t batteries = PlayerProfile().playerBatteries;
  host_.TapWidget(*Hud().pauseButton);
  host_.TapWidget(ChildButton("QuitButton"));
  ASSERT_TRUE(Pause().quitGamePopUp->activeInHierarchy());
  host_.TapWidget(ChildButton("CancelQuitButton"));
  EXPECT_FALSE(Pause().quitGamePopUp->activeSelf());
  EXPECT_FALSE(Universe().isGameOver());
  host_.TapWidget(ChildButton("QuitButton"));
  // Read while the menu holds the battle paused, so barrier and energy cannot drift before the
  // confirming tap.
  const float hp = Universe().fenceHP;
  const float energy = Universe().energy;
  host_.TapWidget(ChildButton("ConfirmQuitButton"));
  ASSERT_TRUE(Universe().isGameOver());
  EXPECT_EQ(Flow().levelResult, LevelResult::failed);
  EXPECT_FALSE(Hud().pauseMenuPanel->activeSelf());
  ASSERT_EQ(Count("game_quit"), 1);
  // The event has to hold a double under this key: a missing key or another stored type throws and
  // fails the test. Widening the float to double is exact, so plain equality works.
  EXPECT_EQ(std::get<double>(Last("game_quit")->values.at("remaining_hp")), static_cast<double>(hp));
  EXPECT_EQ(std::get<double>(Last("game_quit")->values.at("remaining_energy")), static_cast<double>(energy));
  // Quitting takes the same path as a lost stage and has to finish it once, not once for the quit
  // and again for the loss.
  EXPECT_EQ(Count("level_finish"), 1);
  // With 40 points collected and a bonus of 0 the total grows by exactly 40; a bonus, if there is
  // one, comes on top.
  EXPECT_EQ(PlayerProfile().totalPlayerExperience, exp + 40 + Universe().bonusExperience);
  EXPECT_EQ(PlayerProfile().playerBatteries, batteries);
  host_.Seconds(3.6);
  EXPECT_EQ(Finish().stageFailedLabel->text(), "Stage 2 Failed");
}

// From the press of QUIT to the finish screen the player sees the stage ending: the "Stage Failed"
// banner stays up through the whole wait while the field darkens, and the finish screen takes over.
TEST_F(PauseMenuTest, AfterAQuitTheEndReadsAtOnceUntilTheFinishScreen) {
  Boot(2);
  UntilPlaying();
  LevelTextManager& banner = LevelTextManager::Instance();
  host::Image& fade = *Finish().stageEndFade;
  host_.TapWidget(*Hud().pauseButton);
  host_.TapWidget(ChildButton("QuitButton"));
  host_.TapWidget(ChildButton("ConfirmQuitButton"));
  ASSERT_TRUE(Universe().isGameOver());
  // Below any real alpha, so the first sample passes even if the fade has only begun; from then on
  // each sample must be darker than the one before.
  float lastAlpha = -1.0f;
  double elapsed = 0.0;
  // The times are measured from the quit, while Seconds takes a step, so each round advances by
  // the difference: 0.5, 1.0, 1.1, 0.4 and 0.4 s.
  for (double at : {0.5, 1.5, 2.6, 3.0, 3.4}) {
    host_.Seconds(at - elapsed);
    elapsed = at;
    SCOPED_TRACE(at);
    ASSERT_FALSE(Finish().gameOverPanel->activeSelf());
    EXPECT_TRUE(banner.levelTextPanel->activeInHierarchy()) << "the field stands bare";
    EXPECT_EQ(banner.levelTextCondition->text(), "Failed");
    EXPECT_TRUE(fade.gameObject().activeInHierarchy());
    EXPECT_GT(fade.color().a, lastAlpha) << "the field does not darken";
    lastAlpha = fade.color().a;
  }
  // Brings the total to 3.6 s, just past the 3.5 s at which the finish screen replaces the banner.
  host_.Seconds(0.2);
  EXPECT_TRUE(Finish().gameOverPanel->activeSelf());
  EXPECT_FALSE(banner.levelTextPanel->activeInHierarchy()) << "the banner shows through the finish screen";
  // The fade is expected to stay at its final strength behind the finish screen instead of being
  // cleared when the screen opens.
  EXPECT_NEAR(fade.color().a, FinishScreenManager::kStageEndFadeAlpha, 1e-4);
}

}  // namespace
}  // namespace vexa
