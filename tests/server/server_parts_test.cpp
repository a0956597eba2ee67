// The server's small pieces where a table of cases says more than a round trip: secret codes,
// the form reader, the look-up throttle and the statistics record rules.
#include <filesystem>
#include <random>
#include <set>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/form_fields.h"
#include "server/leaderboard_statistics.h"
#include "server/log_limiter.h"
#include "server/lookup_throttle.h"
#include "server/request_framing.h"
#include "server/secret_code.h"
#include "server/server_database.h"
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
  LookupThrottle throttle(2, 8);
  const std::string a = "10.0.0.1";
  int64_t t = 1000;
  throttle.RecordFailure(a, t);
  throttle.RecordFailure(a, t);
  EXPECT_EQ(throttle.RetryAfter(a, t), 0);  // two free failures
  std::vector<int64_t> locks;
  for (int i = 0; i < 6; ++i) {
    throttle.RecordFailure(a, t);
    locks.push_back(throttle.RetryAfter(a, t));
  }
  EXPECT_EQ(locks, (std::vector<int64_t>{1, 2, 4, 8, 8, 8}));
  EXPECT_EQ(throttle.RetryAfter("10.0.0.2", t), 0);  // other addresses are not held back
  EXPECT_EQ(throttle.RetryAfter(a, t + 8), 0);

  // After a long quiet spell the count starts again.
  t += 10000;
  throttle.RecordFailure(a, t);
  EXPECT_EQ(throttle.RetryAfter(a, t), 0);
}

TEST(LookupThrottleTest, OnceTheFreeFailuresAreUsedLookupsRunOneAtATime) {
  LookupThrottle throttle(1, 60);
  const std::string a = "10.0.0.1";
  const int64_t t = 1000;
  LookupThrottle::Ticket first, second, third;
  // Before any failure parallel look-ups all run.
  EXPECT_EQ(throttle.Admit(a, t, first), 0);
  EXPECT_EQ(throttle.Admit(a, t, second), 0);
  throttle.Finish(a, t, first, /*found=*/true);
  throttle.Finish(a, t, second, /*found=*/false);  // the one free failure
  // Now a guess in flight holds back the next one, which would otherwise pass before it fails.
  ASSERT_EQ(throttle.Admit(a, t, first), 0);
  EXPECT_GT(throttle.Admit(a, t, second), 0);
  throttle.Finish(a, t, first, /*found=*/false);
  EXPECT_EQ(throttle.Admit(a, t, third), 1);  // and that failure locks the address
  EXPECT_EQ(throttle.Admit(a, t + 1, third), 0);
  throttle.Finish(a, t + 1, third, /*found=*/true);
  EXPECT_EQ(throttle.Admit("10.0.0.2", t, second), 0);  // other addresses are not held back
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

// Ranks from the bucket counts must equal a plain count of the players above, for small exact
// values, for values deep inside wide buckets, and after records move players between buckets.
TEST(ServerDatabaseTest, RanksMatchABruteForceCount) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("vexa-rank-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  {
    ServerDatabase db(dir / "b.db");
    db.CreateSchema();
    std::mt19937_64 rng(7);
    std::vector<LeaderboardStatistics::Totals> all(300);
    const std::size_t kills = 19;  // totalEnemiesKills, a summed count
    const std::size_t mesh = 38;   // meshNetworkPowerOnTime, fractional seconds
    for (std::size_t i = 0; i < all.size(); ++i) {
      all[i].value[kills] = static_cast<double>(rng() % 5000);
      all[i].value[mesh] = static_cast<double>(rng() % 40000) / 8.0;
    }
    db.ImportPlayers(
        static_cast<int64_t>(all.size()),
        [&](int64_t i, std::string& device, LeaderboardStatistics::Totals& t) {
          device = "p" + std::to_string(i);
          t = all[static_cast<std::size_t>(i)];
        },
        1);

    auto check = [&](const char* when) {
      for (const std::size_t stat : {kills, mesh}) {
        for (std::size_t p = 0; p < all.size(); p += 7) {
          int64_t above = 0;
          for (const auto& other : all) above += other.value[stat] > all[p].value[stat];
          const auto standing = db.Rank(all[p]);
          ASSERT_EQ(standing.playerPlace[stat], static_cast<double>(1 + above))
              << when << " stat " << stat << " value " << all[p].value[stat];
          ASSERT_EQ(standing.rankedPlayers, static_cast<int64_t>(all.size()));
        }
      }
    };
    check("after import");

    // Records through the incremental path: some players jump far, some barely move.
    for (std::size_t p = 0; p < all.size(); p += 3) {
      LeaderboardStatistics::Values record{};
      record[kills] = static_cast<double>(p % 2 ? 1 : 3000 + p);
      record[mesh] = 0.5 * static_cast<double>(p % 5);
      all[p] = db.AddStatistics(static_cast<int64_t>(p + 1), record);
    }
    check("after records");
  }
  std::filesystem::remove_all(dir);
}

// A reader holding an old snapshot is exactly what keeps the automatic checkpoint from ever
// restarting the log; the truncation waits for it (briefly), then empties the log.
TEST(ServerDatabaseTest, TheLogIsTruncatedOnceNoReaderHoldsAnOldSnapshot) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("vexa-wal-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "b.db";
  const auto log = dir / "b.db-wal";
  {
    ServerDatabase writer(file);
    writer.CreateSchema();
    ServerDatabase reader(file);
    ServerDatabase checkpointer(file);
    const int64_t first = writer.EnsureUser("first", 1);
    LeaderboardStatistics::Values record{};
    record[19] = 5;
    writer.AddStatistics(first, record);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN; SELECT COUNT(*) FROM totals;", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 200; ++i) writer.AddStatistics(writer.EnsureUser("p" + std::to_string(i), 1), record);
    ASSERT_GT(std::filesystem::file_size(log), 0u);
    EXPECT_FALSE(checkpointer.TruncateLog(std::chrono::milliseconds(50)));  // the old snapshot is still read
    EXPECT_GT(std::filesystem::file_size(log), 0u);

    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    EXPECT_TRUE(checkpointer.TruncateLog(std::chrono::milliseconds(50)));
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    // Nothing was lost on the way.
    EXPECT_EQ(reader.Rank(writer.AddStatistics(first, record)).rankedPlayers, 201);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vexa::server
