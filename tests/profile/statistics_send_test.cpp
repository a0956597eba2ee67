#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "config/game_data.h"
#include "host/game_object.h"
#include "host/scene_manager.h"
#include "host/test_host.h"
#include "stand_in_game_test.h"
#include "net/network_manager.h"
#include "profile/profile_manager.h"
#include "profile/profile_store.h"
#include "profile/statistics_manager.h"
#include "profile/statistics_queue_file.h"

namespace vexa {
namespace {

using namespace std::chrono_literals;

// A running game whose backend is a stand-in that records each posted statistics text and can be
// told to refuse the n-th post.
class StatisticsSendTest : public testing::StandInGameTest {
 protected:
  // The route has to be registered before Boot, which starts the server.
  StatisticsSendTest() {
    backend.server.Post("/api/v1/leaderboard/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      posts.push_back(req.get_param_value("Leaderboards"));
      // Posts count from 1, so the starting value 0 refuses nothing. A refused post has already
      // been recorded.
      if (static_cast<int>(posts.size()) == failPost) {
        res.status = 500;
        return;
      }
      res.set_content("answer " + std::to_string(posts.size()), "text/plain");
    });
    Boot();
    stats = &StatisticsManager::Instance();
    host.Frames(1);
  }

  // What the next start reads: the profile file and the statistics queue's own file.
  Profile Saved() {
    Profile p = ProfileStore::ReadProfileFile(ProfileManager::Instance().profileFileName());
    EXPECT_TRUE(p.statisticsQueue.empty()) << "the profile file is written without the queue";
    StatisticsQueueFile(ProfileManager::Instance().profileFileName().parent_path()).Load(p.statisticsQueue);
    return p;
  }

  // Queues three records told apart by their stage.
  void QueueThree() {
    for (int stage : {3, 4, 5}) {
      stats->currentStatistics.leaderbordStats.generalLeaderbordStats.currentStage = stage;
      stats->SaveCurrentStatistics();
    }
  }
  std::vector<int> QueuedStages(const Profile& p) {
    std::vector<int> out;
    for (const auto& s : p.statisticsQueue) out.push_back(s.leaderbordStats.generalLeaderbordStats.currentStage);
    return out;
  }
  std::vector<std::string> Posts() {
    std::lock_guard lock(mutex);
    return posts;
  }

  // The callback holds a pointer to this object, which must therefore stay in place until the send
  // has ended.
  struct Finished {
    int calls = 0;
    std::optional<ResponseSetStatistics> last;
    StatisticsManager::SendStatisticsFinished callback() {
      return [this](const std::optional<ResponseSetStatistics>& r) {
        ++calls;
        last = r;
      };
    }
  };

  std::vector<std::string> posts;
  int failPost = 0;
  StatisticsManager* stats = nullptr;
};

TEST_F(StatisticsSendTest, SendsOldestFirstOneAtATimeAndCallsBackOnceAtTheEnd) {
  QueueThree();
  // Copied before the send, because accepted records are removed from the queue.
  std::vector<std::string> texts;
  for (const auto& s : profile().statisticsQueue) texts.push_back(s.Serialize());
  Finished first, second;
  stats->SendStatistics(first.callback());
  stats->SendStatistics(second.callback());  // in flight: only the callback changes
  stats->SendStatistics(nullptr);            // an absent callback keeps the waiting one
  EXPECT_EQ(NetworkManager::Instance().pendingRequests(), 1u);
  Settle();
  EXPECT_EQ(Posts(), texts);
  EXPECT_EQ(first.calls, 0);
  ASSERT_EQ(second.calls, 1);
  ASSERT_TRUE(second.last);
  EXPECT_EQ(second.last->data, "answer 3");
  EXPECT_TRUE(profile().statisticsQueue.empty());
  EXPECT_TRUE(Saved().statisticsQueue.empty());
}

TEST_F(StatisticsSendTest, AFailedSendKeepsTheRecordFirstAndAcceptedOnesAreSavedGone) {
  QueueThree();
  // Stage 3 is accepted and stage 4 refused, so 4 stays at the head with 5 behind it.
  failPost = 2;
  Finished done;
  stats->SendStatistics(done.callback());
  Settle();
  ASSERT_EQ(done.calls, 1);
  EXPECT_FALSE(done.last);
  EXPECT_EQ(QueuedStages(profile()), (std::vector<int>{4, 5}));
  EXPECT_EQ(QueuedStages(Saved()), (std::vector<int>{4, 5}));  // a crash now cannot post stage 3 twice

  stats->SendStatistics(done.callback());  // the next send picks up where it stopped
  Settle();
  EXPECT_EQ(done.calls, 2);
  // Stages 3 and 4 went out first, then 4 again and 5; the refused post counts as well.
  EXPECT_EQ(Posts().size(), 4u);
  EXPECT_TRUE(profile().statisticsQueue.empty());
}

TEST_F(StatisticsSendTest, AnEmptyQueueSendsNothingAndOfflineReportsOnce) {
  Finished done;
  stats->SendStatistics(done.callback());
  Settle();
  EXPECT_TRUE(Posts().empty());
  // With nothing to send there is no end to report, so the callback is not called.
  EXPECT_EQ(done.calls, 0);

  QueueThree();
  host.application().SetInternetReachability(host::Reachability::NotReachable);
  Finished offline;
  stats->SendStatistics(offline.callback());  // the two offline errors end the sequence once
  EXPECT_EQ(offline.calls, 1);
  EXPECT_FALSE(offline.last);
  EXPECT_EQ(profile().statisticsQueue.size(), 3u);
  Settle();
  EXPECT_TRUE(Posts().empty());
}

TEST_F(StatisticsSendTest, AProfileReplacedWhileARecordIsOnItsWayKeepsItsOwnQueue) {
  QueueThree();
  Finished done;
  stats->SendStatistics(done.callback());
  // A backup restored meanwhile brings its own queue; its oldest record has never been sent.
  Statistics restored;
  restored.leaderbordStats.generalLeaderbordStats.currentStage = 9;
  // Stage 3 is still in flight. Its answer must not remove the front of the new queue, or stage 9
  // would be dropped unsent; it has to go out as the second post.
  profile().statisticsQueue = {restored};
  Settle();
  ASSERT_EQ(Posts().size(), 2u);
  EXPECT_EQ(Posts()[1], restored.Serialize());
  EXPECT_TRUE(profile().statisticsQueue.empty());
  EXPECT_EQ(done.calls, 1);
}

TEST_F(StatisticsSendTest, ACallbackOfADestroyedScreenIsDropped) {
  QueueThree();
  auto& screen = host::GameObject::Create("screen").AddComponent<host::Behaviour>();
  Finished done;
  // The screen is passed as the callback's owner: destroying it silences the callback, while the
  // queue is still sent to the end.
  stats->SendStatistics(done.callback(), &screen);
  host::GameObject::Destroy(screen.gameObject());
  Settle();
  EXPECT_EQ(done.calls, 0);
  EXPECT_TRUE(profile().statisticsQueue.empty());
}

}  // namespace
}  // namespace vexa
