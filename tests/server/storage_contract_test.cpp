// What every storage engine must do alike, run on SQLite and on PostgreSQL (a throwaway cluster;
// skipped, with the reason, where none can start): users, backups, counters on the storage's
// clock, exact ranks, throttles, and writes that stay whole under concurrency.
#include <libpq-fe.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "server/storage.h"
#include "tests/server/throwaway_postgres.h"

namespace vexa::server {
namespace {

using Stats = LeaderboardStatistics;
constexpr std::size_t kKills = 19;  // totalEnemiesKills, a summed count
constexpr std::size_t kMesh = 38;   // meshNetworkPowerOnTime, fractional seconds
constexpr std::size_t kReplayed = 30;  // mostReplayedStage: the latest value, so it can fall

class StorageContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      const auto cluster = test::ThrowawayPostgres::FreshDatabase();
      if (cluster.url.empty()) GTEST_SKIP() << "no PostgreSQL for the tests: " << cluster.why;
      where_ = cluster.url;
    } else {
      std::random_device rd;
      dir_ = std::filesystem::temp_directory_path() / ("vexa-contract-" + std::to_string(rd()));
      std::filesystem::create_directories(dir_);
      where_ = "sqlite:" + (dir_ / "b.db").string();
    }
    storage_ = Open();
  }
  void TearDown() override {
    storage_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // Another server's storage on the same database.
  std::unique_ptr<Storage> Open() {
    StorageOptions options;
    options.clock = [this] { return now_.load(); };
    options.maintenanceInterval = std::chrono::milliseconds(0);  // Maintain() when the test says
    options.lookups = {2, 60, 30};
    options.backupUploadsPerUser = {2, 60};
    options.backupUploadsPerAddress = {3, 10};
    return Storage::Open(where_, options);
  }

  std::filesystem::path dir_;
  std::string where_;
  std::atomic<int64_t> now_{1700000000};
  std::unique_ptr<Storage> storage_;
};

TEST_P(StorageContract, UsersBackupsAndCounters) {
  Storage& s = *storage_;
  const int64_t a = s.EnsureUser("device-a");
  EXPECT_EQ(s.EnsureUser("device-a"), a);
  const int64_t b = s.EnsureUser("device-b");
  EXPECT_NE(a, b);
  EXPECT_EQ(s.FindUser("device-b"), b);
  EXPECT_EQ(s.FindUser("nobody"), std::nullopt);

  // Digests are raw bytes, zeros included; a taken digest is refused and changes nothing.
  const std::string first("\x00\x01\xff", 3), second("\x00\x02\xff", 3);
  EXPECT_TRUE(s.StoreBackup(a, first, "profile one", 2));
  EXPECT_FALSE(s.StoreBackup(b, first, "someone else's", 2));
  EXPECT_EQ(s.FindBackup(first), "profile one");
  EXPECT_TRUE(s.StoreBackup(a, second, "profile two", 2));
  EXPECT_TRUE(s.StoreBackup(a, "third", "profile three", 2));  // keeps the newest two
  EXPECT_EQ(s.FindBackup(first), std::nullopt);
  EXPECT_EQ(s.FindBackup(second), "profile two");
  EXPECT_EQ(s.FindBackup("never"), std::nullopt);

  EXPECT_EQ(s.SetCounter(a, "courage", 30), now_ - 30);
  now_ += 100;
  const auto reading = s.ReadCounter(a, "courage");
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->now - reading->started, 130);
  EXPECT_EQ(s.SetCounter(a, "courage", 0), now_.load());  // set again: starts over
  EXPECT_EQ(s.ReadCounter(b, "courage"), std::nullopt);
  EXPECT_EQ(s.ReadCounter(a, "mining"), std::nullopt);
}

// Ranks from the bucket counts must equal a plain count of the players above: for small exact
// values, for values deep inside wide buckets, for fractions, for a value that falls, and after
// records move players between buckets.
TEST_P(StorageContract, RanksMatchABruteForceCount) {
  Storage& s = *storage_;
  std::mt19937_64 rng(7);
  std::vector<Stats::Totals> all(300);
  for (auto& t : all) {
    t.value[kKills] = static_cast<double>(rng() % 5000);
    t.value[kMesh] = static_cast<double>(rng() % 40000) / 8.0;
    t.value[kReplayed] = static_cast<double>(rng() % 300);
    t.records = 1;
  }
  s.ImportPlayers(static_cast<int64_t>(all.size()), [&](int64_t i, std::string& device, Stats::Totals& t) {
    device = "p" + std::to_string(i);
    t = all[static_cast<std::size_t>(i)];
  });

  auto check = [&](const char* when, Storage& ranker) {
    for (const std::size_t stat : {kKills, kMesh, kReplayed}) {
      for (std::size_t p = 0; p < all.size(); p += 7) {
        int64_t above = 0;
        for (const auto& other : all) above += other.value[stat] > all[p].value[stat];
        const auto standing = ranker.Rank(all[p]);
        ASSERT_EQ(standing.playerPlace[stat], static_cast<double>(1 + above))
            << when << " stat " << stat << " value " << all[p].value[stat];
        ASSERT_EQ(standing.rankedPlayers, static_cast<int64_t>(all.size()));
      }
    }
  };
  check("after import", s);

  // Records through the incremental path: some players jump far, some barely move, some fall.
  for (std::size_t p = 0; p < all.size(); p += 3) {
    const int64_t id = *s.FindUser("p" + std::to_string(p));
    Stats::Values record{};
    record[kKills] = static_cast<double>(p % 2 ? 1 : 3000 + p);
    record[kMesh] = 0.5 * static_cast<double>(p % 5);
    record[kReplayed] = static_cast<double>(p % 4);
    all[p] = s.AddStatistics(id, record);
  }
  check("after records", s);
  // A newcomer counts at once.
  all.push_back(s.AddStatistics(s.EnsureUser("newcomer"), Stats::Values{}));
  check("after a newcomer", s);

  // Another server on the same database agrees once it has read the changes in.
  auto other = Open();
  other->Maintain();
  check("on another server", *other);
}

// Many first posts of one player at once still add up: none of them starts from nothing once
// another has stored its record, and the player is ranked once.
TEST_P(StorageContract, ConcurrentPostsOfOnePlayerAllCount) {
  Storage& s = *storage_;
  const int64_t id = s.EnsureUser("busy-player");
  s.EnsureUser("other-player");
  constexpr int kThreads = 8, kEach = 5;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      Stats::Values record{};
      record[kKills] = 1;
      for (int i = 0; i < kEach; ++i) {
        try {
          s.AddStatistics(id, record);
        } catch (const DatabaseError&) {
          ++failures;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  ASSERT_EQ(failures, 0);
  const auto totals = s.AddStatistics(id, Stats::Values{});
  EXPECT_EQ(totals.records, kThreads * kEach + 1);
  EXPECT_EQ(totals.value[kKills], kThreads * kEach);
  s.Maintain();
  EXPECT_EQ(s.Rank(totals).rankedPlayers, 1);
}

// The throttles live in the database, so they hold across every server that shares it.
TEST_P(StorageContract, ThrottlesHoldAcrossServers) {
  auto other = Open();
  LookupThrottle::Ticket ticket;
  // Two free failures from one address, spread over both servers, then the lock.
  for (Storage* s : {storage_.get(), other.get()}) {
    ASSERT_EQ(s->AdmitLookup("203.0.113.9", ticket), 0);
    s->FinishLookup("203.0.113.9", ticket, false);
  }
  ASSERT_EQ(storage_->AdmitLookup("203.0.113.9", ticket), 0);
  storage_->FinishLookup("203.0.113.9", ticket, false);
  EXPECT_EQ(other->AdmitLookup("203.0.113.9", ticket), 1);
  EXPECT_EQ(other->AdmitLookup("198.51.100.1", ticket), 0);  // other addresses are not held back
  other->FinishLookup("198.51.100.1", ticket, true);
  now_ += 1;
  EXPECT_EQ(other->AdmitLookup("203.0.113.9", ticket), 0);
  other->FinishLookup("203.0.113.9", ticket, true);

  // Uploads: the user's burst of two, shared by both servers.
  EXPECT_EQ(storage_->TakeUpload("7", "203.0.113.9"), 0);
  EXPECT_EQ(other->TakeUpload("7", "203.0.113.9"), 0);
  EXPECT_EQ(storage_->TakeUpload("7", "203.0.113.9"), 60);
  EXPECT_EQ(other->TakeUpload("8", "203.0.113.9"), 0);  // the address's third
  EXPECT_GT(other->TakeUpload("9", "203.0.113.9"), 0);

  // Forgetting stale rows changes no answer.
  now_ += 100000;
  storage_->Maintain();
  EXPECT_EQ(other->AdmitLookup("203.0.113.9", ticket), 0);
  EXPECT_EQ(other->TakeUpload("7", "203.0.113.9"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, StorageContract, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// PostgreSQL only: several servers starting at once create the schema once, and a connection
// that breaks answers busy (a 503 the game retries) and is replaced by the next request.
class PostgresStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto cluster = test::ThrowawayPostgres::FreshDatabase();
    if (cluster.url.empty()) GTEST_SKIP() << "no PostgreSQL for the tests: " << cluster.why;
    url_ = cluster.url;
  }
  std::string url_;
};

TEST_F(PostgresStorageTest, ServersStartingTogetherCreateTheSchemaOnce) {
  std::vector<std::unique_ptr<Storage>> servers(4);
  std::vector<std::thread> starts;
  std::atomic<int> failed{0};
  for (auto& s : servers) {
    starts.emplace_back([&] {
      try {
        s = Storage::Open(url_);
      } catch (const std::exception&) {
        ++failed;
      }
    });
  }
  for (auto& t : starts) t.join();
  ASSERT_EQ(failed, 0);
  const int64_t id = servers[0]->EnsureUser("one");
  EXPECT_EQ(servers[3]->FindUser("one"), id);
}

TEST_F(PostgresStorageTest, ALostConnectionAnswersBusyAndTheNextCallReconnects) {
  auto s = Storage::Open(url_);
  const int64_t id = s->EnsureUser("survivor");
  PGconn* admin = PQconnectdb(url_.c_str());
  ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
  PQclear(PQexec(admin,
                 "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                 "WHERE application_name = 'vexa-server' AND datname = current_database()"));
  PQfinish(admin);
  try {
    s->FindUser("survivor");
    ADD_FAILURE() << "a call on a terminated connection succeeded";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.busy()) << e.what();
  }
  EXPECT_EQ(s->FindUser("survivor"), id);
}

}  // namespace
}  // namespace vexa::server
