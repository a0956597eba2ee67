// The server's small pieces where a table of cases says more than a round trip: secret codes,
// the form reader, the look-up throttle and the statistics record rules.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <latch>
#include <thread>
#include <random>
#include <set>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/form_fields.h"
#include "server/group_commit_queue.h"
#include "server/leaderboard_statistics.h"
#include "server/log_limiter.h"
#include "server/lookup_throttle.h"
#include "server/request_framing.h"
#include "server/secret_code.h"
#include "server/sqlite_log_buffer.h"
#include "server/sqlite_storage.h"
#include "server/upload_throttle.h"
#include "tests/server/server_test_support.h"

namespace vexa::server {
namespace {

TEST(SecretCodeTest, CodesAreDistinctTypeableAndReadBackForgivingly) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string code = SecretCode::Generate();
    ASSERT_EQ(code.size(), 17u);
    ASSERT_TRUE(seen.insert(code).second) << "repeated code " << code;
    ASSERT_EQ(SecretCode::Normalize(code), std::optional<std::string>(code.substr(0, 5) + code.substr(6, 5) +
                                                                       code.substr(12, 5)));
  }
  // Over 2000 codes every symbol of the alphabet turns up in every place: no stuck bits.
  for (std::size_t place : {0u, 8u, 16u}) {
    std::set<char> symbols;
    for (const auto& c : seen) symbols.insert(c[place]);
    EXPECT_EQ(symbols.size(), SecretCode::kAlphabet.size()) << place;
  }

  const struct {
    const char* typed;
    std::optional<std::string> canonical;
  } cases[] = {
      {"ABCDE-FGHJK-MNPQR", "ABCDEFGHJKMNPQR"},
      {"abcde fghjk mnpqr", "ABCDEFGHJKMNPQR"},
      {"OOOOO-IIIII-LLLLL", "000001111111111"},
      {"ABCDEFGHJKMNPQR", "ABCDEFGHJKMNPQR"},
      {"ABCDE-FGHJK-MNPQ", std::nullopt},     // one short
      {"ABCDE-FGHJK-MNPQRS", std::nullopt},   // one long
      {"ABCDE-FGHJK-MNPQU", std::nullopt},    // U is not in the alphabet
      {"ABCDE&FGHJK-MNPQR", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecretCode::Normalize(c.typed), c.canonical) << c.typed;
  }
  EXPECT_EQ(SecretCode::Digest("ABCDEFGHJKMNPQR").size(), 32u);
  EXPECT_NE(SecretCode::Digest("ABCDEFGHJKMNPQR"), SecretCode::Digest("ABCDEFGHJKMNPQS"));
}

TEST(FormFieldsTest, DecodesStrictly) {
  std::string error;
  auto form = FormFields::Parse("Profile=ab%2B%2F%3D&SecretCode=A+B%26C&Empty=&Flag", error);
  ASSERT_TRUE(form) << error;
  EXPECT_EQ(*form->Find("Profile"), "ab+/=");
  EXPECT_EQ(*form->Find("SecretCode"), "A B&C");
  EXPECT_EQ(*form->Find("Empty"), "");
  EXPECT_EQ(*form->Find("Flag"), "");
  EXPECT_EQ(form->Find("Missing"), nullptr);

  for (const char* bad : {"a=%", "a=%4", "a=%zz", "a=1&a=2", "=x", "a%3=1"}) {
    EXPECT_FALSE(FormFields::Parse(bad, error)) << bad;
  }
}

TEST(RequestFramingTest, FindsTheEndOfTheFirstRequestOrSaysWhyThereIsNone) {
  using State = RequestFrame::State;
  const std::string get = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string post = "POST /a HTTP/1.1\r\ncontent-length: 5\r\n\r\nhello";
  const std::string chunked = "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n0\r\nT: 1\r\n\r\n";
  struct Case {
    std::string bytes;
    State state;
    std::size_t size;  // checked when Complete
    bool closeAfter;
  };
  const Case cases[] = {
      {get, State::Complete, get.size(), false},
      {get + "GET /b", State::Complete, get.size(), false},  // a pipelined request stays behind
      {get.substr(0, get.size() - 1), State::Partial, 0, false},
      {"GET /a HTTP/1.1\n\n", State::Complete, 17, false},
      {post, State::Complete, post.size(), false},
      {post.substr(0, post.size() - 1), State::Partial, 0, false},
      {chunked, State::Complete, chunked.size(), false},
      {chunked.substr(0, chunked.size() - 2), State::Partial, 0, false},
      {"POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n0\r\n\r\n", State::Complete, 72, true},
      {"POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", State::Malformed, 0, false},
      {"POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhelloXX", State::Malformed, 0, false},
      {"POST /a HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", State::Malformed, 0, false},
      {"POST /a HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", State::Malformed, 0, false},
      {"POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", State::Malformed, 0, false},
      {"POST /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", State::Malformed, 0, false},
      {"POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", State::Malformed, 0, false},
      {"\r\nGET / HTTP/1.1\r\n\r\n", State::Malformed, 0, false},
      {"GET /a HTTP/1.1\r\nX: " + std::string(300, 'a'), State::HeadersTooLarge, 0, false},
      {"GET /a HTTP/1.1\r\nX: " + std::string(300, 'a') + "\r\n\r\n", State::HeadersTooLarge, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const RequestFrame f = RequestFraming::Scan(c.bytes, 256, 1000);
    EXPECT_EQ(f.state, c.state);
    if (c.state == State::Complete) {
      EXPECT_EQ(f.size, c.size);
      EXPECT_EQ(f.closeAfter, c.closeAfter);
    }
  }
  // A declared body over the cap is not waited for; chunks over it are stopped where they pass it.
  const RequestFrame big = RequestFraming::Scan("POST /a HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", 256, 1000);
  EXPECT_EQ(big.state, State::Complete);
  EXPECT_TRUE(big.bodyTooLarge && big.closeAfter);
  const RequestFrame bigChunks = RequestFraming::Scan(
      "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + std::string(1000, 'a') + "\r\n1\r\n", 256, 1000);
  EXPECT_EQ(bigChunks.state, State::Complete);
  EXPECT_TRUE(bigChunks.bodyTooLarge && bigChunks.chunked);
  // A client that waits for "100 Continue" is told to go on only while its body has not begun.
  EXPECT_TRUE(RequestFraming::Scan("POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n", 256, 1000)
                  .expectsContinue);
  EXPECT_FALSE(RequestFraming::Scan("POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\na", 256, 1000)
                   .expectsContinue);
}

TEST(LogLimiterTest, AFloodIsCutToABurstThenOneLineASecondEachCountingWhatWasLeftOut) {
  using namespace std::chrono_literals;
  std::vector<std::string> lines;
  LogLimiter log([&](const std::string& line) { lines.push_back(line); }, 3, 1s);
  const auto t0 = LogLimiter::Clock::time_point{} + 1h;
  for (int i = 0; i < 100; ++i) log.Write(i % 4 == 0 ? "refused" : "cut off", "line " + std::to_string(i), t0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "line 2");
  EXPECT_EQ(log.suppressed(), 97u);
  log.Flush(t0 + 500ms);  // no room yet
  EXPECT_EQ(lines.size(), 3u);
  // The next line out carries the count of what was left out, by reason.
  log.Write("cut off", "line 100", t0 + 1s);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "line 100; 97 more not logged (73 cut off, 24 refused)");
  // A flood that stops is still summed up once the rate allows.
  log.Write("refused", "line 101", t0 + 1s);
  log.Flush(t0 + 2s);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], "1 more not logged (1 refused)");
  log.Flush(t0 + 10s);
  EXPECT_EQ(lines.size(), 5u);
}

TEST(LookupThrottleTest, LocksDoubleUpToTheCeilingAndAreForgivenLater) {
  const LookupThrottle::Rules rules{2, 8};
  LookupThrottle::Entry entry;
  int64_t t = 1000;
  const LookupThrottle::Ticket uncounted;
  auto fail = [&] { LookupThrottle::Finish(rules, entry, t, uncounted, /*found=*/false); };
  fail();
  fail();
  EXPECT_EQ(LookupThrottle::RetryAfter(entry, t), 0);  // two free failures
  std::vector<int64_t> locks;
  for (int i = 0; i < 6; ++i) {
    fail();
    locks.push_back(LookupThrottle::RetryAfter(entry, t));
  }
  EXPECT_EQ(locks, (std::vector<int64_t>{1, 2, 4, 8, 8, 8}));
  EXPECT_EQ(LookupThrottle::RetryAfter(entry, t + 8), 0);

  // After a long quiet spell the count starts again.
  t += 10000;
  fail();
  EXPECT_EQ(LookupThrottle::RetryAfter(entry, t), 0);
}

TEST(LookupThrottleTest, OnceTheFreeFailuresAreUsedLookupsRunOneAtATime) {
  const LookupThrottle::Rules rules{1, 60, 30};
  LookupThrottle::Entry e;
  const int64_t t = 1000;
  LookupThrottle::Ticket first, second, third;
  // Before any failure parallel look-ups all run.
  EXPECT_EQ(LookupThrottle::Admit(rules, e, t, first), 0);
  EXPECT_EQ(LookupThrottle::Admit(rules, e, t, second), 0);
  LookupThrottle::Finish(rules, e, t, first, /*found=*/true);
  LookupThrottle::Finish(rules, e, t, second, /*found=*/false);  // the one free failure
  // Now a guess in flight holds back the next one, which would otherwise pass before it fails.
  ASSERT_EQ(LookupThrottle::Admit(rules, e, t, first), 0);
  EXPECT_GT(LookupThrottle::Admit(rules, e, t, second), 0);
  LookupThrottle::Finish(rules, e, t, first, /*found=*/false);
  EXPECT_EQ(LookupThrottle::Admit(rules, e, t, third), 1);  // and that failure locks the address
  EXPECT_EQ(LookupThrottle::Admit(rules, e, t + 1, third), 0);
  LookupThrottle::Finish(rules, e, t + 1, third, /*found=*/true);

  // A look-up whose server died before finishing it holds the address back only for a while.
  ASSERT_EQ(LookupThrottle::Admit(rules, e, t + 2, first), 0);
  EXPECT_GT(LookupThrottle::Admit(rules, e, t + 3, second), 0);
  EXPECT_EQ(LookupThrottle::Admit(rules, e, t + 2 + rules.inFlightSeconds, second), 0);
}

TEST(UploadThrottleTest, ABurstThenOneUploadPerRefillWhicheverBucketIsShorter) {
  const UploadRate perUser{2, 60}, perAddress{3, 100};
  const int64_t t = 1000;
  auto user = UploadThrottle::Fresh(perUser, t), address = UploadThrottle::Fresh(perAddress, t);
  EXPECT_EQ(UploadThrottle::Take(perUser, user, perAddress, address, t), 0);
  EXPECT_EQ(UploadThrottle::Take(perUser, user, perAddress, address, t), 0);
  EXPECT_EQ(UploadThrottle::Take(perUser, user, perAddress, address, t), 60);  // the user's burst is used
  EXPECT_EQ(UploadThrottle::Take(perUser, user, perAddress, address, t + 30), 30);
  EXPECT_EQ(UploadThrottle::Take(perUser, user, perAddress, address, t + 60), 0);
  // Another user behind the same address with its full bucket still waits for the address.
  auto other = UploadThrottle::Fresh(perUser, t + 60);
  EXPECT_EQ(UploadThrottle::Take(perUser, other, perAddress, address, t + 60), 40);
}

TEST(LeaderboardStatisticsTest, TotalsSaturateInsteadOfOverflowing) {
  LeaderboardStatistics::Totals totals;
  LeaderboardStatistics::Values record{};
  totals.value[4] = 9007199254740000.0;  // tokensMined, nearly at the ceiling
  record[4] = 1e12;
  LeaderboardStatistics::Apply(record, totals);
  LeaderboardStatistics::Apply(record, totals);
  EXPECT_EQ(totals.value[4], 9007199254740992.0);
  EXPECT_EQ(LeaderboardStatistics::Shown(totals.value[4]), 2147483647);
}

TEST(LeaderboardStatisticsTest, RatiosAreRoundedWholePercentages) {
  const struct {
    double kills, shots;
    int64_t percent;
  } cases[] = {{20, 200, 10}, {37, 250, 15}, {1, 3, 33}, {2, 3, 67}, {1, 8, 13}, {5, 0, 0}, {0, 0, 0}, {9, 3, 300}};
  for (const auto& c : cases) {
    EXPECT_EQ(LeaderboardStatistics::RatioPercent(c.kills, c.shots), c.percent) << c.kills << "/" << c.shots;
  }
}

TEST(LeaderboardStatisticsTest, ReadsTheGamesFloatWrittenCountsAndIgnoresUnknownKeys) {
  // The game writes its 64-bit counts through a float, so whole numbers may come with a point.
  std::string text = test::StatisticsText();
  text.replace(text.find("\"tokensMined\":0"), 15, "\"tokensMined\":9.876E3,\"future\":\"x\"");
  const auto parsed = LeaderboardStatistics::Parse(text);
  ASSERT_TRUE(parsed.values) << parsed.error;
  EXPECT_EQ((*parsed.values)[4], 9876.0);
  EXPECT_EQ(LeaderboardStatistics::Shown(5e9), 2147483647);
}

}  // namespace
}  // namespace vexa::server

namespace vexa::server {
namespace {

// A reader holding an old snapshot is exactly what keeps the automatic checkpoint from ever
// restarting the log; the truncation waits for it (briefly), then empties the log.
TEST(SqliteStorageTest, TheLogIsTruncatedOnceNoReaderHoldsAnOldSnapshot) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("vexa-wal-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "b.db";
  const auto log = dir / "b.db-wal";
  {
    StorageOptions options;
    options.maintenanceInterval = std::chrono::milliseconds(0);  // only when the test asks
    SqliteStorage storage(file, options);
    const int64_t first = storage.EnsureUser("first");
    LeaderboardStatistics::Values record{};
    record[19] = 5;
    storage.AddStatistics(first, record);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN; SELECT COUNT(*) FROM totals;", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 200; ++i) storage.AddStatistics(storage.EnsureUser("p" + std::to_string(i)), record);
    ASSERT_GT(std::filesystem::file_size(log), 0u);
    storage.Maintain();  // the old snapshot is still read
    EXPECT_GT(std::filesystem::file_size(log), 0u);

    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    storage.Maintain();
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    // Nothing was lost on the way.
    EXPECT_EQ(storage.Rank(storage.AddStatistics(first, record)).rankedPlayers, 201);
  }
  std::filesystem::remove_all(dir);
}

// The gathered log writes reach the file before a commit returns: another connection, through
// the plain file layer, sees every commit at once, small ones and ones far past a single write,
// and a connection closed without copying the log into the file leaves it all readable.
TEST(SqliteLogBufferTest, EveryCommitIsInTheLogWhenItReturns) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("vexa-log-buffer-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "l.db").string();
  auto exec = [](sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  };
  auto rows = [](sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*), coalesce(sum(length(b)), 0) FROM t", -1, &s, nullptr);
    std::pair<int64_t, int64_t> out{-1, -1};
    if (sqlite3_step(s) == SQLITE_ROW) out = {sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)};
    sqlite3_finalize(s);
    return out;
  };
  sqlite3* writer = nullptr;
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &writer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, SqliteLogBuffer::VfsName()),
            SQLITE_OK);
  exec(writer, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t(b BLOB)");
  sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  int64_t count = 0, bytes = 0;
  // One page, about 120 pages (past one write of the lower layer), about 4 500 (past the most gathered).
  for (const int blobs : {1, 40, 1500}) {
    exec(writer, "BEGIN; INSERT INTO t SELECT randomblob(3000) FROM "
                 "(WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
                     std::to_string(blobs) + ") SELECT i FROM c); COMMIT");
    count += blobs;
    bytes += 3000LL * blobs;
    EXPECT_EQ(rows(reader), std::make_pair(count, bytes)) << blobs << " blobs";
  }
  sqlite3_close(reader);
  sqlite3_close(writer);
  ASSERT_GT(std::filesystem::file_size(file + "-wal"), 0u);
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(rows(reader), std::make_pair(count, bytes));
  sqlite3_close(reader);
  std::filesystem::remove_all(dir);
}

// The writer's transactions seen through a fake connection that records each step: the writes
// that queued while one transaction ran share the next one, a failing write is undone alone and
// only its caller hears of it, and a failed commit reaches every caller of that transaction.
TEST(GroupCommitQueueTest, WritesShareTransactionsAndFailAlone) {
  std::mutex m;
  std::vector<std::string> steps;
  bool failCommit = false;
  auto record = [&](const char* step) {
    return [&, step] {
      std::lock_guard lock(m);
      steps.push_back(step);
      if (failCommit && std::string(step) == "commit") throw std::runtime_error("disk full");
    };
  };
  GroupCommitQueue::Steps hooks;
  hooks.begin = record("begin");
  hooks.commit = record("commit");
  hooks.rollback = record("rollback");
  hooks.savepoint = record("savepoint");
  hooks.release = record("release");
  hooks.rollbackToSavepoint = record("undo");
  std::latch firstStarted(1), release(1);
  std::atomic<int> committed{0};
  {
    GroupCommitQueue queue(hooks, 16);
    // The first write holds the writer until the others have queued behind it.
    std::thread first([&] {
      queue.Run([&] {
        firstStarted.count_down();
        release.wait();
      });
    });
    firstStarted.wait();
    std::vector<std::thread> others;
    std::atomic<int> refused{0};
    for (int i = 0; i < 4; ++i) {
      others.emplace_back([&, i] {
        try {
          queue.Run([i] { if (i == 2) throw std::invalid_argument("bad write"); }, [&] { ++committed; });
        } catch (const std::invalid_argument&) {
          ++refused;
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release.count_down();
    first.join();
    for (auto& t : others) t.join();
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(committed, 3);
    {
      std::lock_guard lock(m);
      // Two transactions: the first write alone, then the four that waited, one of them undone.
      EXPECT_EQ(std::count(steps.begin(), steps.end(), "begin"), 2);
      EXPECT_EQ(std::count(steps.begin(), steps.end(), "commit"), 2);
      EXPECT_EQ(std::count(steps.begin(), steps.end(), "undo"), 1);
      steps.clear();
      failCommit = true;
    }
    try {
      queue.Run([] {});
      ADD_FAILURE() << "a write whose commit failed was acknowledged";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "disk full");
    }
    std::lock_guard lock(m);
    EXPECT_EQ(steps.back(), "rollback");
  }
}

}  // namespace
}  // namespace vexa::server
