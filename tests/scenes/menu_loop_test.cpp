// The game's loop played through the widgets on the real scenes: a new player enters a name, goes
// from the main menu to the pre-game screen, buys an upgrade, the scripted player wins stage 1, and
// the finish screen's continue comes back to the pre-game screen; the profile on disk keeps the
// purchase and the new stage.
#include <gtest/gtest.h>

#include <functional>

#include "autoplay/auto_player.h"
#include "battle/level/universe_manager.h"
#include "switching/vexa_scenes_manager.h"
#include "config/game_data.h"
#include "config/game_scene_type.h"
#include "host/button.h"
#include "hud/finish_screen_manager.h"
#include "host/files.h"
#include "host/input_field.h"
#include "host/rect_transform.h"
#include "host/test_host.h"
#include "host/text.h"
#include "menu/header_panel_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_ui.h"
#include "menu/name_input_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu/upgrade_panel.h"
#include "menu/upgrade_panel_manager.h"
#include "menu/upgrade_type_panel.h"
#include "menu/upgrade_types_manager.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"
#include "profile/profile_serializer.h"
#include "scenes/game_scenes.h"
#include "tests/scenes/offline_game_options.h"

namespace vexa {
namespace {

class MenuLoopTest : public ::testing::Test {
 protected:
  static host::TestHostOptions Options() {
    host::TestHostOptions options;
    options.screenWidth = 720;
    options.screenHeight = 1280;
    return options;
  }
  MenuLoopTest() : host_(Options()) {}

  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      host_.Frames(1);
    }
    return done();
  }

  void Tap(const host::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsInteractable()) << button->gameObject().name();
    host_.TapWidget(host::RectTransform::Of(button->gameObject()));
  }

  static bool Shown(const host::Ref<host::GameObject>& object) { return object && object->activeInHierarchy(); }

  Profile SavedProfile() {
    const auto bytes = host::ReadFile(host_.application().persistentDataPath() / "profile.vexa");
    EXPECT_TRUE(bytes.has_value());
    return ProfileSerializer::Deserialize(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  }

  host::TestHost host_;
};

TEST_F(MenuLoopTest, NameMainMenuPreGameBuyPlayWinAndBackToThePreGameScreen) {
  scenes::RegisterGameScenes(host_, testing::OfflineGameOptions(true, false));
  ASSERT_TRUE(host_.scenes().LoadScene(kSplashSceneIndex));
  ASSERT_TRUE(RunUntil([] { return NameInputManager::TryInstance() != nullptr; }, 600)) << "no Menu scene";
  host_.Frames(2);

  // A new player: the name input first.
  NameInputManager& names = NameInputManager::Instance();
  ASSERT_TRUE(Shown(names.currentPanel));
  names.inputField->TypeText("Jack_7");
  host_.Frames(1);
  Tap(menu_ui::ButtonOf(names.enlistButton.get()));
  MainMenuManager& menu = MainMenuManager::Instance();
  ASSERT_TRUE(Shown(menu.currentPanel));
  EXPECT_EQ(menu.nameText->plainText(), "Hi, Jack_7!");

  // Experience from earlier play, so there is something to buy at stage 1.
  PlayerManager::Instance().AddExperience(500);
  Tap(menu.survButton.get());
  PreGameUpdateManager& preGame = PreGameUpdateManager::Instance();
  ASSERT_TRUE(Shown(preGame.currentPanel));
  UpgradeTypePanel& gun = *preGame.TypesManager()->typePanels.at(0);
  Tap(gun.button.get());
  UpgradePanelManager& detail = *preGame.DetailManager();
  Tap(detail.panels.at(0)->button.get());
  Tap(detail.buyButton.get());
  const int damageKey = static_cast<int>(UpgradeParameterKeys::GunDamageKey);
  ASSERT_EQ(ProfileManager::Instance().Profile().upgradeLevels[damageKey], 2);
  const int courage = ProfileManager::Instance().Profile().playerCourage;

  // Play: one courage, then the Level scene through the loading screen.
  Tap(preGame.playButton.get());
  ASSERT_TRUE(RunUntil([this] { return host_.scenes().activeScene().buildIndex == kLevelSceneIndex; }, 600))
      << "no Level scene";
  EXPECT_EQ(ProfileManager::Instance().Profile().playerCourage, courage - 1);
  // The scripted player plays stage 1 through a player's input: it skips the opening dialogue,
  // taps the tutorials away, aims, shoots and reloads.
  AutoPlayer player(host_, AutoPlayerOptions{});
  ASSERT_TRUE(RunUntil([] { return UniverseManager::Instance().isGameOver(); }, 60 * 600)) << "stage 1 never ended";
  EXPECT_EQ(ProfileManager::Instance().Profile().playerStage, 2) << "the scripted player wins stage 1";

  // The finish screen's continue leads back to the Menu scene, which opens on the pre-game screen.
  FinishScreenManager& finish = FinishScreenManager::Instance();
  ASSERT_TRUE(RunUntil([&finish] { return finish.gameOverContinueButton->gameObject().activeInHierarchy(); }, 60 * 30));
  host_.Frames(2);
  Tap(finish.gameOverContinueButton.get());
  ASSERT_TRUE(RunUntil(
      [] {
        auto* screen = PreGameUpdateManager::TryInstance();
        return screen != nullptr && screen->IsOpen();
      },
      600))
      << "the menu did not open on the pre-game screen";
  EXPECT_TRUE(VEXAScenesManager::Instance().wasPlayed);
  PreGameUpdateManager& again = PreGameUpdateManager::Instance();
  EXPECT_FALSE(Shown(MainMenuManager::Instance().currentPanel));
  EXPECT_TRUE(Shown(HeaderPanelManager::Instance().currentPanel));
  EXPECT_EQ(again.playerStageText->plainText(), "STAGE 2");

  host_.Frames(1);
  const Profile saved = SavedProfile();
  EXPECT_EQ(saved.upgradeLevels.at(damageKey), 2);
  EXPECT_EQ(saved.playerStage, 2);
  EXPECT_EQ(saved.playerName, "Jack_7");
}

}  // namespace
}  // namespace vexa
