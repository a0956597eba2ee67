// The game's own scenes booted headless against the real backend on loopback: the managers the
// splash scene brings must find each other, keep the player's progress on disk and reach the
// backend with the settings the executable hands them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "config/game_data.h"
#include "config/game_scene_type.h"
#include "host/test_host.h"
#include "net/network_manager.h"
#include "profile/counter_manager.h"
#include "profile/profile_manager.h"
#include "host/files.h"
#include "profile/profile_serializer.h"
#include "profile/statistics_manager.h"
#include "scenes/game_scenes.h"
#include "server/backend_server.h"

namespace vexa {
namespace {

// Boots the game's splash scene against a backend server started for each test, then checks the
// result through the managers' singletons, the profile file and the server's answers. The order
// matters: SetUp has to start the server before Boot can hand its address to the game, and Boot
// registers the scenes with those options before it loads the first one. This offset goes into
// both the server's config and the client's options, so the two sides agree on it.
constexpr int64_t kOffset = 31337;

class GameScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server::ServerConfig config;
    config.db = host_.tempDir() / "backend.db";
    config.requestOffset = kOffset;
    // The server reads the host's manual clock, so both sides share one time that moves only as
    // the host moves it. The lambda reaches into host_, so the server must not outlive it.
    config.clock = [this] { return host_.manualClock().NowUnixSeconds(); };
    config.log = [](const std::string&) {};
    server_.emplace(config);
    ASSERT_TRUE(server_->Start()) << server_->error();
  }

  // The game goes first: closing its connections lets the server stop without waiting them out.
  void TearDown() override {
    host_.Shutdown();
    server_.reset();
  }

  void Boot() {
    scenes::GameOptions options;
    options.network.emplace();
    options.network->baseURL = server_->baseUrl();
    options.network->requestIdOffset = kOffset;
    scenes::RegisterGameScenes(host_, options);
    ASSERT_TRUE(host_.scenes().LoadScene(kSplashSceneIndex));
    host_.Frames(2);
  }

  // Bounded by ten seconds of real time rather than by a frame count, because the answers come
  // from a server that runs outside the game's frames. The short sleep gives it time to work. The
  // condition is tested before each frame, so one that already holds costs none.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      host_.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  host::TestHost host_;
  std::optional<server::BackendServer> server_;
};

TEST_F(GameScenesTest, SplashBootsTheStoreAndAFirstProfileOnDisk) {
  Boot();
  ASSERT_TRUE(GameData::Instance().isLoaded());
  const Profile& profile = ProfileManager::Instance().Profile();
  EXPECT_EQ(profile.playerStage, 1);
  EXPECT_TRUE(std::filesystem::exists(host_.application().persistentDataPath() / "profile.vexa"));
  EXPECT_TRUE(NetworkManager::Instance().configured());
}

TEST_F(GameScenesTest, QueuedStatisticsReachTheBackendAndLeaveTheSavedQueue) {
  Boot();
  auto& stats = StatisticsManager::Instance();
  stats.currentStatistics.generalStats.generalGeneralStats.currentStage = 3;
  stats.SaveCurrentStatistics();
  ASSERT_EQ(ProfileManager::Instance().Profile().statisticsQueue.size(), 1u);

  bool finished = false;
  // Stays empty when the request fails, so it cannot tell a failure from an answer still on its
  // way; the separate flag ends the wait in both cases.
  std::optional<ResponseSetStatistics> answer;
  stats.SendStatistics([&](const std::optional<ResponseSetStatistics>& r) {
    finished = true;
    answer = r;
  });
  ASSERT_TRUE(RunUntil([&] { return finished; }));
  ASSERT_TRUE(answer.has_value()) << "the backend refused the statistics";
  EXPECT_NE(answer->data.find("General"), std::string::npos);

  // The record left the queue on disk too, not only in memory, so a restart cannot post it again.
  EXPECT_TRUE(ProfileManager::Instance().Profile().statisticsQueue.empty());
  const auto bytes = host::ReadFile(host_.application().persistentDataPath() / "profile.vexa");
  ASSERT_TRUE(bytes.has_value());
  const Profile saved = ProfileSerializer::Deserialize(
      std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  EXPECT_TRUE(saved.statisticsQueue.empty());
}

TEST_F(GameScenesTest, MenuBringsItsCountersWhileThePersistentManagersStay) {
  Boot();
  // Addresses taken before the load: equal pointers afterwards show that the same managers lived
  // on, where a mere null check would also pass for newly created ones.
  ProfileManager* profiles = &ProfileManager::Instance();
  NetworkManager* network = &NetworkManager::Instance();
  EXPECT_EQ(CounterManager::TryInstance(), nullptr);

  auto op = host_.scenes().LoadSceneAsync(kMenuSceneIndex);
  ASSERT_TRUE(RunUntil([&] { return op->done(); }));
  host_.Frames(1);
  EXPECT_NE(CounterManager::TryInstance(), nullptr);
  EXPECT_EQ(ProfileManager::TryInstance(), profiles);
  EXPECT_EQ(NetworkManager::TryInstance(), network);
  EXPECT_TRUE(GameData::Instance().isLoaded());
}

}  // namespace
}  // namespace vexa
