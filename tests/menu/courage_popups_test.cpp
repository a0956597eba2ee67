// The courage popups through their widgets: Play without courage opens the no-courage popup with
// its countdown; a stored box starts the stage, once however often Play is tapped; without a box
// its play button does nothing; the popup closes by itself when a courage comes back.
#include <string>

#include "menu/main_menu_manager.h"
#include "menu/menu_sounds.h"
#include "menu/no_courage_pop_up_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu/refill_usage_popup_manager.h"
#include "menu_scene_fixture.h"
#include "profile/counter_manager.h"

namespace vexa::testing {
namespace {

// Read from the game data when called, so the courage expected after a refill follows the player
// object and no number has to be kept in step here.
int MaxCourage() { return GameData::Instance().gameObjects().Player().MaxCourage(); }

class CouragePopupsTest : public MenuSceneTest {
 protected:
  NoCouragePopUpManager& popup() { return NoCouragePopUpManager::Instance(); }
  PreGameUpdateManager& preGame() { return PreGameUpdateManager::Instance(); }

  // Ends with the popup over the pre-game screen. The first tap opens pre-game, and the second
  // asks for a stage, which a courage of 0 turns into the popup. The tests differ in the number of
  // boxes they pass.
  void PlayWithoutCourage(int boxes) {
    Boot([boxes](Profile& p) {
      p.playerStage = 3;
      p.playerCourage = 0;
      p.courageBoxCount = boxes;
    });
    Tap(MainMenuManager::Instance().survButton);
    Tap(preGame().playButton);
  }
};

TEST_F(CouragePopupsTest, TheCountdownStandsColouredInTheMessage) {
  Boot();
  // The message is built from a time that is already formatted, so no popup has to be open. The
  // colour's hex digits are left out of the checks, which match the text on either side of them.
  const std::string text = NoCouragePopUpManager::Message("12:34");
  const std::string before = "Either wait <color=#";
  const auto at = text.find(before);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NE(text.find(">12:34</color> until Courage is restored or use Courage Refill Box", at), std::string::npos) << text;
  // rfind with position 0 can match at index 0 alone, so this is a starts-with test.
  EXPECT_EQ(text.rfind("Currently, you have <color=#", 0), 0u) << text;
  // The three escaped bytes are the UTF-8 right single quotation mark. The hex escape ends before
  // the t because t is no hex digit.
  EXPECT_NE(text.find(">0 Courage</color>, so you can\xE2\x80\x99t play."), std::string::npos) << text;
}

TEST_F(CouragePopupsTest, WithoutABoxTheCountdownShowsAndPlayDoesNothing) {
  PlayWithoutCourage(0);
  ASSERT_TRUE(Shown(popup().currentPanel));
  EXPECT_TRUE(Shown(preGame().currentPanel)) << "the popup sits over the pre-game screen";
  EXPECT_EQ(Plain(popup().availableCourageText), "0 available");
  EXPECT_FALSE(popup().playButton->interactable());
  // Before the counters are synchronised no time is promised.
  EXPECT_NE(Plain(popup().contentText).find("wait --:-- until"), std::string::npos) << Plain(popup().contentText);

  // The answer synchronises the counters. The seconds run afterwards let the text change from
  // dashes to a time, which must equal the counter's own value formatted the same way.
  backend().Answer();
  host.Seconds(2.1);
  const int left = CounterManager::Instance().LifesCounter();
  ASSERT_GT(left, 0);
  EXPECT_NE(Plain(popup().contentText).find("wait " + CounterManager::FormattedCounter(left) + " until"), std::string::npos)
      << Plain(popup().contentText);

  Tap(popup().playButton);
  // A scene load would take effect within these frames, so checking the scene straight after the
  // tap would prove nothing.
  host.Frames(3);
  EXPECT_EQ(activeScene(), kMenu);
  EXPECT_EQ(profile().playerCourage, 0);
  EXPECT_TRUE(Shown(popup().currentPanel));

  // Back (Wait) leaves the popup for the pre-game screen.
  Tap(menu_ui::ButtonOf(popup().backButton.get()));
  EXPECT_FALSE(Shown(popup().currentPanel));
  EXPECT_TRUE(preGame().IsOpen());
}

TEST_F(CouragePopupsTest, ABoxStartsTheStageAndADoubleTapSpendsOnlyOne) {
  PlayWithoutCourage(2);
  ASSERT_TRUE(Shown(popup().currentPanel));
  EXPECT_EQ(Plain(popup().availableCourageText), "2 available");
  ASSERT_TRUE(popup().playButton->interactable());
  // Both presses come with no frame between them, so the second arrives before the scene has
  // changed. From 2 boxes exactly 1 must remain.
  popup().playButton->Press();
  popup().playButton->Press();
  EXPECT_EQ(profile().courageBoxCount, 1);
  EXPECT_EQ(profile().playerCourage, MaxCourage() - 1) << "filled by the box, one spent on the stage";
  EXPECT_FALSE(Shown(popup().currentPanel));
  EXPECT_EQ(MenuSounds::Instance().PlayedCount(MenuSound::StageStartClick), 1);
  host.Frames(3);
  EXPECT_EQ(activeScene(), kLevel);
  EXPECT_EQ(Events("stage_launch").size(), 1u);
}

TEST_F(CouragePopupsTest, AUseWhileAStageIsLoadingSpendsNoBox) {
  PlayWithoutCourage(2);
  ASSERT_TRUE(Shown(popup().currentPanel));
  host.scenes().LoadSceneAsync(kLevel);  // a load already under way
  // No frame has run since the load began, so it is still pending when the press arrives. Neither
  // the box count nor the courage may move.
  popup().playButton->Press();
  EXPECT_EQ(profile().courageBoxCount, 2);
  EXPECT_EQ(profile().playerCourage, 0);
}

TEST_F(CouragePopupsTest, ThePopupClosesWhenACourageComesBack) {
  PlayWithoutCourage(0);
  backend().Answer();
  host.Seconds(1.1);
  ASSERT_TRUE(Shown(popup().currentPanel));
  // A full counter period makes one courage due, however much of it had already passed. The second
  // that follows lets the game notice, and the expected courage is exactly 1.
  host.manualClock().Advance(CounterManager::lifesCounterMax);
  host.Seconds(1.1);
  EXPECT_EQ(profile().playerCourage, 1);
  EXPECT_FALSE(Shown(popup().currentPanel));
  EXPECT_TRUE(preGame().IsOpen());
}

TEST_F(CouragePopupsTest, TheRefillUsagePopupRunsItsRefillAndClosesLikeBack) {
  PlayWithoutCourage(0);
  // Back closes the no-courage popup first, so the refill popup opens over the pre-game screen
  // alone.
  Tap(menu_ui::ButtonOf(popup().backButton.get()));
  RefillUsagePopupManager& usage = RefillUsagePopupManager::Instance();
  int refills = 0, closes = 0;
  usage.refillCourage = [&refills] { ++refills; };
  usage.popupDidClose = [&closes] { ++closes; };
  usage.OpenMenu();
  ASSERT_TRUE(Shown(usage.currentPanel));
  EXPECT_TRUE(preGame().IsOpen());
  Tap(usage.playButton);
  EXPECT_EQ(refills, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(Shown(usage.currentPanel));
  EXPECT_TRUE(preGame().IsOpen());
}

}  // namespace
}  // namespace vexa::testing
