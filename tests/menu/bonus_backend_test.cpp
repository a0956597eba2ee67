// A daily bonus claimed through the real Menu scene against the real backend on loopback: the
// bonus button waits for the counters' synchronisation, the claim restarts the daily counter on the
// backend, and the header counts up to the new total.
#include <algorithm>
#include <string>
#include <variant>

#include "backend_fixture.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/rect_transform.h"
#include "host/text.h"
#include "menu/bonus_confirmation_popup_manager.h"
#include "menu/bonus_manager.h"
#include "menu/bonus_plate.h"
#include "menu/header_panel_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/pre_game_update_manager.h"
#include "profile/counter_manager.h"
#include "profile/player_manager.h"
#include "profile/statistics_manager.h"
#include "scenes/menu_scene.h"

namespace vexa::testing {
namespace {

class BonusBackendTest : public BackendTest {
 protected:
  void Tap(const host::Button* button) {
    ASSERT_NE(button, nullptr);
    host().TapWidget(host::RectTransform::Of(button->gameObject()));
  }
};

TEST_F(BonusBackendTest, ADailyBonusClaimedAfterTheCountersSynchroniseCountsTheHeaderUp) {
  host().display().SetScreenSize(720, 1280);
  PlayerManager::Instance();
  StatisticsManager::Instance();
  profile().playerName = "Ann";
  profile().playerStage = 4;
  profile().playerTokens = 1000;
  // The backend says a day has passed since the last daily bonus.
  Replies set;
  net().SetCounter(set.success(), set.error(), std::string(CounterManager::dailyCounterName),
                   CounterManager::dailyCounterMax + 100);
  ASSERT_TRUE(RunUntil([&] { return !set.calls.empty(); }));
  ASSERT_TRUE(set.calls[0].success) << set.calls[0].error;
  host().scenes().RegisterScene(1, "Menu", scenes::BuildMenuScene);
  host().scenes().RegisterScene(2, "Level", [] {});
  ASSERT_TRUE(host().scenes().LoadScene(1));
  host().Frames(3);
  Tap(MainMenuManager::Instance().survButton.get());
  PreGameUpdateManager& preGame = PreGameUpdateManager::Instance();
  EXPECT_FALSE(preGame.dayBonusButton->interactable()) << "not before the backend has answered";
  ASSERT_TRUE(RunUntil([&] { return preGame.dayBonusButton->interactable(); }));
  EXPECT_TRUE(PlayerManager::Instance().wasUpdateCounters);

  Tap(preGame.dayBonusButton.get());
  host().Frames(20);
  BonusManager& bonus = BonusManager::Instance();
  BonusPlate* plate = nullptr;
  for (auto& ref : bonus.bonusPlates) {
    if (ref->bonusInfoDTO.type == BonusType::Tokens) plate = ref.get();
  }
  ASSERT_NE(plate, nullptr);
  Tap(plate->bonusButton.get());
  host().Frames(20);
  Tap(plate->claimButton.get());
  const uint64_t amount = plate->bonusInfoDTO.Value();
  Tap(BonusConfirmationPopupManager::Instance().thanksButton.get());
  EXPECT_EQ(profile().playerTokens, 1000 + amount);
  HeaderPanelManager& header = HeaderPanelManager::Instance();
  EXPECT_EQ(header.tokensText->plainText(), HeaderPanelManager::GetFormattingString(1000));
  host().Seconds(1.8);
  const std::string midway = header.tokensText->plainText();
  EXPECT_NE(midway, HeaderPanelManager::GetFormattingString(1000));
  EXPECT_NE(midway, HeaderPanelManager::GetFormattingString(1000 + amount));
  host().Seconds(2.0);
  EXPECT_EQ(header.tokensText->plainText(), HeaderPanelManager::GetFormattingString(1000 + amount));

  // The backend's daily counter was restarted with the claim: once the game's restart has been
  // answered (it runs on the network's own time, not the simulated clock), a new read sees it.
  ASSERT_TRUE(RunUntil([&] { return net().pendingRequests() == 0; }));
  AdvanceClock(30);
  Replies got;
  net().GetCounter(got.success(), got.error(), std::string(CounterManager::dailyCounterName));
  ASSERT_TRUE(RunUntil([&] { return !got.calls.empty(); }));
  ASSERT_TRUE(got.calls[0].success) << got.calls[0].error;
  const auto& answer = std::get<ResponseGetCounter>(got.calls[0].response);
  EXPECT_GE(answer.Passed, 30);
  EXPECT_LT(answer.Passed, 60);
}

}  // namespace
}  // namespace vexa::testing
