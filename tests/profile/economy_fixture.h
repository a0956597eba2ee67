// A running game for the economy tests: the small fixture catalogue (courage cap 5, the level table
// 0/100/300/700, explosion grenade stock 6 then 8, EMP stock 4 then 5), a new profile, the menu scene
// running, a recording analytics sink and an in-memory notification service.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/game_data.h"
#include "config/game_scene_type.h"
#include "host/scene_manager.h"
#include "host/test_host.h"
#include "profile/courage_counter.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"
#include "profile/profile_store.h"
#include "profile/statistics_manager.h"
#include "profile/statistics_queue_file.h"
#include "services/analytics.h"
#include "services/in_memory_notification_service.h"
#include "services/notifications.h"
#include "tests/services/recording_analytics_sink.h"

namespace vexa::testing {

class FakeCourageCounter : public CourageCounter {
 public:
  void StartLifeCounter() override { ++starts; }
  void StopLifeCounter() override { ++stops; }
  int FullCourageTime() const override { return fullCourageTime; }
  int LifesCounter() const override { return lifesCounter; }

  int starts = 0;
  int stops = 0;
  int fullCourageTime = 0;
  int lifesCounter = 0;
};

inline host::TestHostOptions EconomyOptions() {
  host::TestHostOptions options;
  options.dataDir = std::string(VEXA_FIXTURES_DIR) + "/profile/economy";
  return options;
}

class EconomyTest : public ::testing::Test {
 protected:
  EconomyTest() : host(EconomyOptions()) {
    host.scenes().RegisterScene(kMenuSceneIndex, "Menu", [] {});
    host.scenes().RegisterScene(kLevelSceneIndex, "Level", [] {});
    host.scenes().LoadScene(kMenuSceneIndex);
    GameData::Instance();
    ProfileManager::Instance();
    host.Frames(1);  // the catalogue loads, then a new profile is created and saved
    player = &PlayerManager::Instance();
    Analytics::Instance().SetSink(std::make_unique<RecordingAnalyticsSink>(events));
    notifications = std::make_shared<InMemoryNotificationService>();
    Notifications::Instance().SetService(notifications);
    player->SetCourageCounter(&counter);
    host.Frames(1);
  }

  Profile& profile() { return ProfileManager::Instance().Profile(); }
  // What is on disk once this frame has ended (a change is saved at the end of its frame): the
  // profile file with the statistics queue's own file, as the next start reads them.
  Profile Saved() {
    host.Frames(1);
    Profile p = ProfileStore::ReadProfileFile(ProfileManager::Instance().profileFileName());
    EXPECT_TRUE(p.statisticsQueue.empty()) << "the profile file is written without the queue";
    StatisticsQueueFile(ProfileManager::Instance().profileFileName().parent_path()).Load(p.statisticsQueue);
    return p;
  }
  Statistics& stats() { return StatisticsManager::Instance().currentStatistics; }

  // Declared before the host so that they outlive its shutdown, which destroys every manager.
  std::vector<RecordedEvent> events;
  std::shared_ptr<InMemoryNotificationService> notifications;
  FakeCourageCounter counter;
  host::TestHost host;
  PlayerManager* player = nullptr;
};

}  // namespace vexa::testing
