// Two servers on one PostgreSQL database behave as one: a secret code guessed on one is
// throttled on the other, both rank alike, and a server whose database connection broke answers
// busy once and then serves again.
#include <libpq-fe.h>

#include <atomic>
#include <thread>

#include "server/request_guard.h"
#include "tests/server/server_test_support.h"
#include "tests/server/throwaway_postgres.h"

namespace vexa::server::test {
namespace {

constexpr int64_t kOffset = 777;

class TwoServers : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto cluster = ThrowawayPostgres::FreshDatabase();
    if (cluster.url.empty()) GTEST_SKIP() << "no PostgreSQL for the tests: " << cluster.why;
    url_ = cluster.url;
    ServerConfig config;
    config.db = url_;
    config.requestOffset = kOffset;
    config.threads = 4;
    config.clock = [this] { return now_.load(); };
    config.freeLookupFailures = 2;
    config.maintenanceInterval = std::chrono::milliseconds(50);
    config.log = [](const std::string&) {};
    for (auto& s : servers_) {
      s = std::make_unique<BackendServer>(config);
      ASSERT_TRUE(s->Start()) << s->error();
    }
  }

  httplib::Headers Signed(const std::string& device) const {
    const int64_t t = now_.load();
    return {{"X-Request-ID", RequestGuard::RequestId("vexa", t, kOffset)},
            {"X-Request-DateTime", std::to_string(t)},
            {"X-Game-ID", "vexa"},
            {"X-User-ID", device}};
  }
  httplib::Result Post(int server, const std::string& path, const std::vector<std::pair<std::string, std::string>>& form,
                       const std::string& device) {
    httplib::Client c("127.0.0.1", servers_[server]->port());
    return c.Post(path, Signed(device), FormBody(form), "application/x-www-form-urlencoded");
  }
  httplib::Result Guess(int server, const std::string& code) {
    httplib::Client c("127.0.0.1", servers_[server]->port());
    return c.Get("/api/v1/user/profile/?SecretCode=" + Encode(code), Signed("guesser"));
  }
  // The kills statistic's place and the ranked players in a statistics answer.
  static std::pair<int64_t, int64_t> KillsPlace(const httplib::Result& r) {
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    if (!r || r->status != 200) return {-1, -1};
    const auto doc = nlohmann::json::parse(r->body);
    for (const auto& section : doc["Leaderboards"]) {
      for (const auto& v : section["Values"]) {
        if (v["Name"] == "totalEnemiesKills") return {v["PlayerWorldPlace"], v["TotalWorldPlace"]};
      }
    }
    return {-1, -1};
  }
  httplib::Result PostKills(int server, const std::string& device, double kills) {
    return Post(server, "/api/v1/leaderboard/",
                {{"Leaderboards", StatisticsText({{"Leaderboards/Enemies/totalEnemiesKills", kills}})}}, device);
  }

  std::string url_;
  std::atomic<int64_t> now_{1700000000};
  std::unique_ptr<BackendServer> servers_[2];
};

TEST_F(TwoServers, AGuessOnOneIsThrottledOnTheOtherAndBothRankAlike) {
  for (const char* device : {"p1", "p2", "p3"}) {
    auto r = Post(device[1] == '2' ? 1 : 0, "/api/v1/user/", {{"UserID", device}}, device);
    ASSERT_TRUE(r && r->status == 200);
  }
  ASSERT_EQ(KillsPlace(PostKills(0, "p1", 50)).first, 1);
  ASSERT_EQ(KillsPlace(PostKills(1, "p2", 10)).first, 2);  // p1 moved on the other server
  ASSERT_EQ(KillsPlace(PostKills(0, "p3", 30)).first, 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few maintenance rounds
  // The same standing, asked on either server, gets the same place among the same players.
  EXPECT_EQ(KillsPlace(PostKills(0, "p2", 0)), std::make_pair(int64_t{3}, int64_t{3}));
  EXPECT_EQ(KillsPlace(PostKills(1, "p2", 0)), std::make_pair(int64_t{3}, int64_t{3}));
  EXPECT_EQ(KillsPlace(PostKills(1, "p1", 0)), std::make_pair(int64_t{1}, int64_t{3}));

  // Two free failures, one on each server; the third locks the address for both.
  for (int server : {0, 1, 0}) {
    auto r = Guess(server, "AAAAA-BBBBB-CCCCC");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
  }
  auto locked = Guess(1, "AAAAA-BBBBB-CCCCC");
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->status, 429);
  EXPECT_EQ(locked->get_header_value("Retry-After"), "1");
}

TEST_F(TwoServers, ABrokenDatabaseConnectionAnswersBusyOnceThenServes) {
  ASSERT_TRUE(Post(0, "/api/v1/user/", {{"UserID", "steady"}}, "steady"));
  PGconn* admin = PQconnectdb(url_.c_str());
  ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
  PQclear(PQexec(admin,
                 "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                 "WHERE application_name = 'vexa-server' AND datname = current_database()"));
  PQfinish(admin);
  // Every worker whose connection was cut answers 503 once; then all answer again.
  int busy = 0, served = 0;
  for (int i = 0; i < 12 && served < 4; ++i) {
    auto r = PostKills(0, "steady", 1);
    ASSERT_TRUE(r);
    if (r->status == 503) {
      ++busy;
      EXPECT_EQ(r->get_header_value("Retry-After"), "1");
    } else {
      EXPECT_EQ(r->status, 200) << r->body;
      ++served;
    }
  }
  EXPECT_GT(busy, 0);
  EXPECT_EQ(served, 4);
}

}  // namespace
}  // namespace vexa::server::test
