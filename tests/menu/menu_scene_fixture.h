// The real Menu scene booted headless on a portrait phone screen: a boot scene brings the managers
// that outlive scene loads (store, profile, economy, statistics) and a stand-in backend that holds
// every counter request until the test answers it; the level scene is a stand-in that only shows
// it was loaded. Tests drive the menu by tapping widgets through the event system.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/game_data.h"
#include "host/behaviour.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/rect_transform.h"
#include "host/test_host.h"
#include "host/text.h"
#include "profile/backend_requests.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"
#include "profile/statistics_manager.h"
#include "scenes/menu_scene.h"
#include "services/analytics.h"

namespace vexa::testing {

// Holds counter reads until Answer() and refuses statistics posts at once, unless told what to answer.
class HeldBackend : public host::Behaviour, public BackendRequests {
 public:
  struct Read {
    std::string name;
    OnResponseSuccees success;
  };

  void Start() override { host::GameObject::DontDestroyOnLoad(gameObject()); }

  void SetCounter(OnResponseSuccees, OnResponseError, std::string counterName, int offset, Owner) override {
    sets.emplace_back(std::move(counterName), offset);
  }
  void GetCounter(OnResponseSuccees success, OnResponseError, std::string counterName, Owner) override {
    reads.push_back({std::move(counterName), std::move(success)});
  }
  void SaveStatistics(OnResponseSuccees success, OnResponseError error, std::string, Owner) override {
    ++statisticsPosts;
    if (statisticsAnswer && success) {
      success(ResponseSetStatistics{*statisticsAnswer});
    } else if (error) {
      error("no backend in this test", 0, ResponseType::SetStatistics);
    }
  }

  // Answers every held read as a backend that knows no counter yet (the local stamps stay).
  void Answer(int passed = -1) {
    auto pending = std::move(reads);
    reads.clear();
    for (Read& r : pending) r.success(ResponseGetCounter{r.name, passed, 0});
  }

  std::vector<Read> reads;
  std::vector<std::pair<std::string, int>> sets;
  // With a body, statistics posts are accepted at once and answered with it.
  std::optional<std::string> statisticsAnswer;
  int statisticsPosts = 0;
};

class RecordingAnalytics : public AnalyticsSink {
 public:
  explicit RecordingAnalytics(std::vector<std::pair<std::string, AnalyticsValues>>* events) : events_(events) {}
  void SendEvent(std::string_view name, const AnalyticsValues& values) override {
    events_->emplace_back(std::string(name), values);
  }

 private:
  std::vector<std::pair<std::string, AnalyticsValues>>* events_;
};

class MenuSceneTest : public ::testing::Test {
 protected:
  static constexpr int kBoot = 0;
  static constexpr int kMenu = 1;
  static constexpr int kLevel = 2;

  static host::TestHostOptions Options() {
    host::TestHostOptions options;
    options.screenWidth = 720;
    options.screenHeight = 1280;
    return options;
  }

  MenuSceneTest() : host(Options()) {}

  // Boots the persistent managers, lets `setup` shape the profile, then enters the Menu scene.
  void Boot(const std::function<void(Profile&)>& setup = {}) {
    host.scenes().RegisterScene(kBoot, "Boot", [] {
      host::GameObject::Create("GameData").AddComponent<GameData>();
      host::GameObject::Create("ProfileManager").AddComponent<ProfileManager>();
      host::GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
      host::GameObject::Create("StatisticsManager").AddComponent<StatisticsManager>();
      host::GameObject::Create("Backend").AddComponent<HeldBackend>();
    });
    host.scenes().RegisterScene(kMenu, "Menu", scenes::BuildMenuScene);
    host.scenes().RegisterScene(kLevel, "Level", [] { host::GameObject::Create("LevelStandIn"); });
    ASSERT_TRUE(host.scenes().LoadScene(kBoot));
    host.Frames(2);
    Analytics::Instance().SetSink(std::make_unique<RecordingAnalytics>(&events));
    Profile& p = profile();
    p.playerName = "Ann";
    if (setup) setup(p);
    ASSERT_TRUE(host.scenes().LoadScene(kMenu));
    host.Frames(2);
  }

  Profile& profile() { return ProfileManager::Instance().Profile(); }
  HeldBackend& backend() { return *host::GameObject::FindObjectOfType<HeldBackend>(); }
  int activeScene() { return host.scenes().activeScene().buildIndex; }

  void Tap(const host::Button* button) {
    ASSERT_NE(button, nullptr);
    host.TapWidget(host::RectTransform::Of(button->gameObject()));
  }
  void Tap(const host::Ref<host::Button>& button) { Tap(button.get()); }

  static std::string Plain(const host::Ref<host::Text>& text) { return text ? text->plainText() : "<absent>"; }
  static bool Shown(const host::Ref<host::GameObject>& object) { return object && object->activeInHierarchy(); }

  // The events named `name`, in order.
  std::vector<AnalyticsValues> Events(const std::string& name) const {
    std::vector<AnalyticsValues> out;
    for (const auto& [n, values] : events) {
      if (n == name) out.push_back(values);
    }
    return out;
  }

  std::vector<std::pair<std::string, AnalyticsValues>> events;
  host::TestHost host;
};

}  // namespace vexa::testing
