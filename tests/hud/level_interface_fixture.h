// Boots the real game headless into the Level scene on a fresh profile (no title, no menu) on a
// portrait phone screen, so canvas units are pixels, and drives the interface as a finger would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_scene_type.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/test_host.h"
#include "host/text.h"
#include "hud/dialog_panel.h"
#include "hud/finish_screen_manager.h"
#include "hud/game_tutotial_manager.h"
#include "hud/hud_manager.h"
#include "profile/profile_manager.h"
#include "scenes/game_scenes.h"
#include "tests/scenes/offline_game_options.h"
#include "services/analytics.h"
#include "services/analytics_sink.h"
#include "tests/services/recording_analytics_sink.h"

namespace vexa {

using HudEvent = testing::RecordedEvent;

inline host::TestHostOptions PortraitPhone() {
  host::TestHostOptions options;
  options.screenWidth = 720;
  options.screenHeight = 1280;
  return options;
}

class LevelInterfaceTest : public ::testing::Test {
 protected:
  LevelInterfaceTest() : host_(PortraitPhone()) {}

  // Boots into the Level scene at `stage`. With `tutorialsSeen` every tutorial is marked seen first,
  // for tests about something else.
  void Boot(int stage, bool tutorialsSeen = true, const std::function<void()>& beforeLevel = {}) {
    scenes::RegisterGameScenes(host_, testing::OfflineGameOptions(true, true, stage));
    ASSERT_TRUE(host_.scenes().LoadScene(kSplashSceneIndex));
    host_.Frames(1);
    Analytics::Instance().SetSink(std::make_unique<testing::RecordingAnalyticsSink>(events_));
    if (tutorialsSeen) {
      Profile& p = ProfileManager::Instance().Profile();
      for (int t = 0; t < GameTutotialManager::kTutorialCount; ++t) {
        GameTutotialManager::FlagOf(p, static_cast<TutorialType>(t)) = true;
      }
    }
    if (beforeLevel) beforeLevel();
    ASSERT_TRUE(RunUntil([] { return UniverseManager::TryInstance() != nullptr; }, 600)) << "no Level scene";
    // The interface comes with the scene: tutorials run unless a test switches them off.
    GameTutotialManager::Instance().skipTutorials = false;
  }

  // Runs until the battle plays, skipping the opening dialogue with its button.
  void UntilPlaying() {
    ASSERT_TRUE(RunUntil(
        [this] {
          SkipDialogueIfShown();
          return Flow().currentState == LevelPlayState::playing;
        },
        60 * 60))
        << "never playing";
  }

  void SkipDialogueIfShown() {
    DialogPanel* panel = Hud().dialogPanel.get();
    if (panel && panel->IsShown() && !panel->closing() && panel->skipButton) host_.TapWidget(*panel->skipButton);
  }

  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      host_.Frames(1);
    }
    return done();
  }

  // The texts of every active text widget, in hierarchy order.
  static std::vector<std::string> VisibleTexts() {
    std::vector<std::string> out;
    for (host::Text* text : host::Engine::Current().world().ComponentsOf<host::Text>()) {
      if (text->gameObject().activeInHierarchy()) out.push_back(text->text());
    }
    return out;
  }
  static bool Shows(const std::string& text) {
    for (const std::string& t : VisibleTexts()) {
      if (t == text) return true;
    }
    return false;
  }

  static UniverseManager& Universe() { return UniverseManager::Instance(); }
  static LevelPlayManager& Flow() { return LevelPlayManager::Instance(); }
  static HUDManager& Hud() { return HUDManager::Instance(); }
  static FinishScreenManager& Finish() { return FinishScreenManager::Instance(); }
  static Profile& PlayerProfile() { return ProfileManager::Instance().Profile(); }

  int Count(std::string_view event) const { return testing::CountEvents(events_, event); }
  const HudEvent* Last(std::string_view event) const { return testing::LastEvent(events_, event); }

  host::TestHost host_;
  std::vector<HudEvent> events_;
};

}  // namespace vexa
