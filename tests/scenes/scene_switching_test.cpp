// The scene switcher and the splash player on the game's real scenes: the loading screen shows a
// hint from its first frame, one load runs at a time, and the splash leaves for the menu after its
// title sequence, or at once for a direct start.
#include <gtest/gtest.h>

#include "battle/level/universe_manager.h"
#include "switching/vexa_scenes_manager.h"
#include "config/game_scene_type.h"
#include "config/scene_loader.h"
#include "fx/splash_player.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/test_host.h"
#include "host/text.h"
#include "scenes/game_scenes.h"
#include "tests/scenes/offline_game_options.h"
#include "services/analytics.h"
#include "services/analytics_sink.h"

namespace vexa {
namespace {

// Writes event names into a list the test owns, so they can be counted there, and keeps the device
// id that came with the last app_launch.
class CountingSink : public AnalyticsSink {
 public:
  explicit CountingSink(std::vector<std::string>* names) : names_(names) {}
  void SendEvent(std::string_view eventName, const AnalyticsValues& values) override {
    names_->emplace_back(eventName);
    if (eventName == "app_launch") device_ = std::get<std::string>(values.at("device_unique_identifier"));
  }
  std::string device_;

 private:
  std::vector<std::string>* names_;
};

class SceneSwitchingTest : public ::testing::Test {
 protected:
  // The sink goes in before the splash scene loads, because an app_launch sent earlier would not
  // be counted. Scenes are registered first, since LoadScene needs them by build index.
  void Boot(bool skipSplash, bool skipMenu) {
    scenes::RegisterGameScenes(host_, testing::OfflineGameOptions(skipSplash, skipMenu));
    auto sink = std::make_unique<CountingSink>(&events_);
    // Taken before the move below, which hands ownership to Analytics; the fixture keeps only this
    // plain pointer for reading device_.
    sink_ = sink.get();
    Analytics::Instance().SetSink(std::move(sink));
    ASSERT_TRUE(host_.scenes().LoadScene(kSplashSceneIndex));
  }
  GameSceneType Active() { return SceneTypeOfIndex(host_.scenes().activeScene().buildIndex); }
  // Returns how many frames ran before the scene became active: 0 if it already is, -1 if it was
  // not seen. The check comes before each step, so a max of 30 finds a scene that appears after 0
  // to 29 frames.
  int FramesUntil(GameSceneType type, int max) {
    for (int i = 0; i < max; ++i) {
      if (Active() == type) return i;
      host_.Frames(1);
    }
    return -1;
  }

  host::TestHost host_;
  std::vector<std::string> events_;
  CountingSink* sink_ = nullptr;
};

TEST_F(SceneSwitchingTest, ADirectStartLeavesTheSplashAtOnceForTheLevelBehindTheLoadingScreen) {
  Boot(true, true);
  host_.Frames(1);
  VEXAScenesManager& scenes = VEXAScenesManager::Instance();
  EXPECT_EQ(host_.services().Find<SceneLoader>(), &scenes);
  ASSERT_EQ(std::count(events_.begin(), events_.end(), "app_launch"), 1);
  EXPECT_EQ(sink_->device_, host_.application().deviceUniqueIdentifier());
  // The switch began in the first frame: the loading screen is up with a hint already.
  EXPECT_TRUE(scenes.IsLoadingScene());
  // During a switch CurrentSceneType already names the target, while LoadedSceneType stays on the
  // scene being left until the load is done.
  EXPECT_EQ(scenes.CurrentSceneType(), GameSceneType::Level);
  ASSERT_TRUE(scenes.persistentCanvas);
  EXPECT_TRUE(scenes.persistentCanvas->activeSelf());
  EXPECT_FALSE(scenes.loadingHint().empty());
  EXPECT_EQ(scenes.loadingHintLabel->GetComponent<host::Text>()->text(), scenes.loadingHint());
  EXPECT_EQ(scenes.LoadedSceneType(), GameSceneType::Splash);

  // A second request while loading is refused: one switch, one stage.
  scenes.LoadScene(GameSceneType::Menu);
  // The refused request leaves a warning and does not replace the target, so Level is still what
  // loads.
  EXPECT_TRUE(host_.Logged("is refused", host::LogLevel::Warning));
  EXPECT_EQ(scenes.CurrentSceneType(), GameSceneType::Level);

  ASSERT_GE(FramesUntil(GameSceneType::Level, 30), 0);
  host_.Frames(2);
  EXPECT_FALSE(scenes.IsLoadingScene());
  EXPECT_FALSE(scenes.persistentCanvas->activeSelf());
  // Comparing addresses shows it is the same object, not a new one made by the Level scene.
  EXPECT_EQ(&VEXAScenesManager::Instance(), &scenes) << "the switcher survives the load";
  EXPECT_NE(UniverseManager::TryInstance(), nullptr);
  EXPECT_EQ(scenes.LoadedSceneType(), GameSceneType::Level);
}

TEST_F(SceneSwitchingTest, TheTitleSequencePlaysItsCardsAndTheIntroBeforeTheMenu) {
  Boot(false, false);
  host_.Frames(1);
  auto* player = host::GameObject::FindObjectOfType<SplashPlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->splashImages.size(), 2u);
  host::Image& first = *player->splashImages[0];
  host::Image& second = *player->splashImages[1];
  EXPECT_EQ(SplashPlayer::Opacity(first), 0.0f);
  // The extra 0.1 seconds carries the clock past the end of the fade, so the opacity is read at
  // its full value and not just short of it.
  host_.Seconds(player->fadeInTime + 0.1);
  EXPECT_FLOAT_EQ(SplashPlayer::Opacity(first), 1.0f);
  EXPECT_EQ(SplashPlayer::Opacity(second), 0.0f);
  EXPECT_FALSE(player->videoTexture->activeSelf());
  // Subtracting fadeInTime cancels the wait above: the two waits add up to four splashImageTime
  // plus 0.1 seconds, just after both cards are gone.
  host_.Seconds(4.0 * player->splashImageTime - player->fadeInTime);
  EXPECT_EQ(SplashPlayer::Opacity(first), 0.0f);
  EXPECT_EQ(SplashPlayer::Opacity(second), 0.0f);
  EXPECT_TRUE(player->videoTexture->activeSelf()) << "the intro follows the cards";
  EXPECT_EQ(Active(), GameSceneType::Splash);
  const int frames = FramesUntil(GameSceneType::Menu, 60 * 4);
  ASSERT_GE(frames, 0) << "the menu follows the intro";
  // A lower bound as well as a limit: a menu that came up within 60 frames would mean the intro
  // was cut short.
  EXPECT_GT(frames, 60) << "the intro plays for its length first";
}

TEST_F(SceneSwitchingTest, AnInvalidSceneTypeLoadsTheSplashIndexAndSaysSo) {
  Boot(true, false);
  host_.Frames(1);
  EXPECT_EQ(VEXAScenesManager::Instance().GetScene(GameSceneType::None), 0);
  EXPECT_TRUE(host_.Logged("Invalid scene type", host::LogLevel::Error));
  // A value outside the enumerators takes the same fallback as None. Level giving 2 below shows
  // that 0 is not simply the answer for every type.
  EXPECT_EQ(VEXAScenesManager::Instance().GetScene(static_cast<GameSceneType>(42)), 0);
  EXPECT_EQ(VEXAScenesManager::Instance().GetScene(GameSceneType::Level), 2);
}

}  // namespace
}  // namespace vexa
