// The prize popup and the header's count-ups through the real Menu scene: a small prize shows
// without count-down and the header jumps at the end; a large one drains in the popup while the
// header counts up; experience fills the level bar across a boundary; a tap skips to the final
// amounts; past the end of the level table the level reads "MAX"; clearing the effect queue still
// leaves the header right.
#include <memory>
#include <string>

#include "menu/header_panel_manager.h"
#include "menu/level_animation_fx.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_fx_queue.h"
#include "menu/pre_game_update_manager.h"
#include "menu/prize_popup_manager.h"
#include "menu/resource_animation_fx.h"
#include "menu_scene_fixture.h"
#include "host/slider.h"

namespace vexa::testing {
namespace {

class PrizePopupTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    Boot([](Profile& p) {
      p.playerStage = 3;
      p.playerTokens = 1000;
    });
    Tap(MainMenuManager::Instance().survButton);
    backend().Answer();
    host.Seconds(1.5);
    host.Frames(1);
  }
  PrizePopupManager& popup() { return PrizePopupManager::Instance(); }
  HeaderPanelManager& header() { return HeaderPanelManager::Instance(); }
  std::string Count() { return Plain(popup().prizeCountText); }
  // Grants `n` tokens and shows them, as a bonus claim does.
  void ShowTokens(uint64_t n) {
    PlayerManager::Instance().AddTokens(n);
    popup().ShowBonuses(PrizeInfoDTO{"Menu/Icons/Bonuses/ic-bonus-tokens", "x " + std::to_string(n), BonusType::Tokens, n});
  }
  static std::string Fmt(uint64_t v) { return HeaderPanelManager::GetFormattingString(v); }
};

TEST_F(PrizePopupTest, ASmallPrizeShowsWithoutCountDownAndTheHeaderJumpsAtTheEnd) {
  ShowTokens(5);
  host.Frames(2);
  EXPECT_TRUE(Shown(popup().currentPanel));
  EXPECT_EQ(Count(), "x 5");
  EXPECT_EQ(Plain(header().tokensText), Fmt(1000));
  host.Seconds(1.0);
  EXPECT_EQ(Count(), "x 5");
  EXPECT_EQ(Plain(header().tokensText), Fmt(1000));
  host.Seconds(0.5);
  EXPECT_EQ(Plain(header().tokensText), Fmt(1005));
  EXPECT_FALSE(Shown(popup().currentPanel));
}

TEST_F(PrizePopupTest, ALargePrizeDrainsInThePopupWhileTheHeaderCountsUp) {
  ShowTokens(300);
  host.Seconds(1.15);  // fade-in and pause
  EXPECT_EQ(Count(), "x 300");
  host.Seconds(0.5);
  const int left = std::stoi(Count().substr(2));
  EXPECT_GT(left, 50);
  EXPECT_LT(left, 250);
  const int shown = std::stoi(Plain(header().tokensText).erase(1, 1));  // "1 123"
  EXPECT_GT(shown, 1000);
  EXPECT_LT(shown, 1300);
  host.Seconds(0.7);
  EXPECT_EQ(Count(), "x 0");
  host.Seconds(0.5);
  EXPECT_EQ(Plain(header().tokensText), Fmt(1300));
  EXPECT_FALSE(Shown(popup().currentPanel));
}

TEST_F(PrizePopupTest, ExperienceFillsTheBarAndStepsTheLevel) {
  const PlayerGameData& player = GameData::Instance().gameObjects().Player();
  const uint64_t total = profile().totalPlayerExperience;
  const int levelBefore = player.GetLevelForTotalExperience(total);
  // The next level is reached halfway through the count-up.
  const uint64_t added = 2 * (player.GetTotalExpForLevel(levelBefore + 1) - total);
  PlayerManager::Instance().AddExperience(added);
  popup().ShowBonuses(PrizeInfoDTO{"", "x " + std::to_string(added), BonusType::Experience, added});
  host.Frames(2);
  EXPECT_EQ(Plain(header().levelText), std::to_string(levelBefore));
  host.Seconds(1.8);
  EXPECT_EQ(Plain(header().levelText), std::to_string(levelBefore)) << "the bar fills first";
  host.Seconds(1.2);
  EXPECT_EQ(Plain(header().levelText), std::to_string(levelBefore + 1));
  host.Seconds(1.0);
  EXPECT_EQ(Plain(header().levelText), std::to_string(profile().playerLevel));
  EXPECT_EQ(Plain(header().expirienceText), Fmt(profile().playerExperience));
}

TEST_F(PrizePopupTest, ATapDuringTheFadeInSkipsToTheFinalAmounts) {
  ShowTokens(300);
  host.Frames(3);
  Tap(popup().button);
  EXPECT_EQ(Plain(header().tokensText), Fmt(1300));
  host.Frames(2);
  EXPECT_FALSE(Shown(popup().currentPanel));
}

TEST_F(PrizePopupTest, PastTheEndOfTheLevelTableTheLevelReadsMax) {
  const PlayerGameData& player = GameData::Instance().gameObjects().Player();
  const uint64_t top = player.GetTotalExpForLevel(player.MaxLevel());
  PlayerManager::Instance().AddExperience(top + 100 - profile().totalPlayerExperience);
  LevelAnimationFX fx(50);
  fx.Start();
  host.Frames(1);
  fx.Update();
  EXPECT_EQ(Plain(header().levelText), "MAX");
  fx.Complete();
  EXPECT_EQ(Plain(header().levelText), "MAX");
}

TEST_F(PrizePopupTest, ClearingTheQueueCompletesTheHeaderCountUps) {
  PlayerManager::Instance().AddTokens(400);
  MenuFXQueue& queue = MenuFXQueue::Instance();
  queue.AddTask(std::make_shared<ResourceAnimationFX>(header().tokensText.get(), 1000, 400), true);
  queue.StartTasks();
  host.Frames(10);
  EXPECT_NE(Plain(header().tokensText), Fmt(1400));
  queue.RemoveAllTasks();
  EXPECT_EQ(Plain(header().tokensText), Fmt(1400));
}

}  // namespace
}  // namespace vexa::testing
