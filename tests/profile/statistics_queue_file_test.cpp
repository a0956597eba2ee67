// The statistics queue's own file: records round-trip exactly, appends and counted-off records survive
// a reopening, the file is compacted once half is sent, and a kill at any step of a write loses no
// queued record and repeats at most the one the backend had just taken.
#include "profile/statistics_queue_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace vexa {
namespace {

namespace fs = std::filesystem;
using Crash = StatisticsQueueFile::CrashPoint;

// Unequal for each n and spread over integer and float fields; 0.1f times n is seldom a short
// decimal, so a record written with too few digits comes back unequal.
Statistics Numbered(int n) {
  Statistics s;
  s.leaderbordStats.generalLeaderbordStats.currentStage = n;
  s.leaderbordStats.generalLeaderbordStats.experienceEarned = 1000u + static_cast<uint64_t>(n);
  s.generalStats.generalGeneralStats.meshNetworkPowerOnTime = 0.1f * static_cast<float>(n);
  return s;
}

// Half open: Range(2, 5) holds records 2, 3 and 4, and equal bounds give an empty queue.
std::deque<Statistics> Range(int from, int to) {
  std::deque<Statistics> out;
  for (int n = from; n < to; ++n) out.push_back(Numbered(n));
  return out;
}

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StatisticsQueueFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vexa-queue-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // What a new start of the game reads back.
  std::deque<Statistics> Reopened(std::string* warning = nullptr) {
    // A fresh object takes its records from disk. Load can also mend the file, so calling this may
    // change what is stored.
    StatisticsQueueFile file(dir_);
    std::deque<Statistics> out;
    std::string error;
    EXPECT_TRUE(file.Load(out, warning, &error)) << error;
    return out;
  }

  fs::path dir_;
};

TEST_F(StatisticsQueueFileTest, ARecordRoundTripsExactlyAndADamagedLineIsRefused) {
  Statistics extreme = Numbered(7);
  extreme.leaderbordStats.generalLeaderbordStats.stagesLost = -1;
  extreme.leaderbordStats.generalLeaderbordStats.tokensMined = std::numeric_limits<uint64_t>::max();
  extreme.generalStats.generalGeneralStats.courageSpent = std::numeric_limits<int32_t>::min();
  extreme.generalStats.generalGeneralStats.meshNetworkPowerOnTime = 1.0f / 3.0f;
  for (const Statistics& record : {Statistics{}, Numbered(1), extreme}) {
    Statistics back;
    ASSERT_TRUE(StatisticsQueueFile::ParseRecord(StatisticsQueueFile::FormatRecord(record), back));
    EXPECT_EQ(back, record);
  }
  const std::string line = StatisticsQueueFile::FormatRecord(extreme);
  std::string flipped = line;
  // Makes sure the character really changes: 7 becomes 8 and anything else becomes 7.
  flipped[0] = flipped[0] == '7' ? '8' : '7';
  // Drops the first field with its space. The line must contain a space: otherwise find gives
  // npos, adding 1 wraps to 0 and the whole valid line would be tested.
  const std::string shortOfAField = line.substr(line.find(' ') + 1);
  for (const std::string& bad : {flipped, shortOfAField, line.substr(0, line.size() - 1), std::string("junk"), std::string()}) {
    Statistics back;
    EXPECT_FALSE(StatisticsQueueFile::ParseRecord(bad, back)) << bad;
  }
}

TEST_F(StatisticsQueueFileTest, AppendedRecordsWaitOldestFirstAndSentOnesAreCountedOffThenCompactedAway) {
  {
    StatisticsQueueFile file(dir_);
    for (const Statistics& s : Range(0, 5)) ASSERT_TRUE(file.Append(s));
    ASSERT_TRUE(file.MarkSent(2));
    EXPECT_EQ(file.records(), 5u) << "two of five sent: counted off in place, not yet rewritten";
    EXPECT_EQ(file.unsent(), 3u);
  }
  EXPECT_EQ(Reopened(), Range(2, 5));
  StatisticsQueueFile file(dir_);
  std::deque<Statistics> waiting;
  ASSERT_TRUE(file.Load(waiting));
  ASSERT_TRUE(file.Append(Numbered(5)));
  ASSERT_TRUE(file.MarkSent(1));
  // Each count adds to the ones before. Records 2 to 5 were waiting, so the two calls leave 4 and
  // 5, and records() shows the sent ones gone from the file.
  ASSERT_TRUE(file.MarkSent(1));
  EXPECT_EQ(file.records(), 2u) << "half sent: the file holds only what waits";
  EXPECT_EQ(Reopened(), Range(4, 6));
}

TEST_F(StatisticsQueueFileTest, AKillAtAnyStepLosesNoQueuedRecordAndRepeatsAtMostTheOneJustTaken) {
  struct Case {
    Crash crash;
    bool appendDies;  // the kill comes in an append (else in counting off record 1, record 0 already off)
    std::deque<Statistics> expected;
  };
  const Case cases[] = {
      {Crash::DuringAppend, true, Range(0, 4)},       // the half-written fifth was never reported queued
      {Crash::BeforeSentCount, false, Range(1, 4)},   // the backend took record 1; it goes once more
      {Crash::DuringCompaction, false, Range(2, 4)},  // the count was written; the old file still stands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.crash));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      StatisticsQueueFile file(dir_);
      for (const Statistics& s : Range(0, 4)) ASSERT_TRUE(file.Append(s));
      if (!c.appendDies) {
        // One of four sent is below half, so nothing is rewritten yet; the next count makes two of
        // four, which brings on the compaction the last case interrupts.
        ASSERT_TRUE(file.MarkSent(1));
      }
      file.SetCrashPointForTests(c.crash);
      if (c.appendDies) {
        EXPECT_FALSE(file.Append(Numbered(4)));
      } else {
        // False does not mean nothing was stored: in the compaction case the new count is already
        // on disk, so record 1 does not come back.
        EXPECT_FALSE(file.MarkSent(1));
      }
    }
    const std::deque<Statistics>& expected = c.expected;
    EXPECT_EQ(Reopened(), expected);
    // The mended file takes the next record in its place.
    StatisticsQueueFile file(dir_);
    std::deque<Statistics> waiting;
    ASSERT_TRUE(file.Load(waiting));
    // Had the half-written fifth record been left at the end, this one would be joined to it and
    // lost on reading.
    ASSERT_TRUE(file.Append(Numbered(9)));
    std::deque<Statistics> after = expected;
    after.push_back(Numbered(9));
    EXPECT_EQ(Reopened(), after);
  }
}

TEST_F(StatisticsQueueFileTest, ADamagedLineIsSkippedAndTheFileKeptAsideWithTheGoodRecordsGoingOn) {
  {
    StatisticsQueueFile file(dir_);
    for (const Statistics& s : Range(0, 3)) ASSERT_TRUE(file.Append(s));
  }
  const fs::path path = dir_ / StatisticsQueueFile::kFileName;
  std::string text = Text(path);
  const std::string middle = StatisticsQueueFile::FormatRecord(Numbered(1));
  // Three characters replace three, so the other lines keep their places. If the record's text
  // were not in the file, find would give npos and replace would throw.
  text.replace(text.find(middle), 3, "xyz");
  // The unnamed stream closes at the end of the statement, so the damage is on disk before the
  // next load.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  std::string warning;
  std::deque<Statistics> expected = Range(0, 3);
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(Reopened(&warning), expected);
  EXPECT_NE(warning.find("damaged"), std::string::npos) << warning;
  // The copy kept aside matches the damaged text byte for byte, bad line included, while the queue
  // file goes on with records 0 and 2.
  EXPECT_EQ(Text(fs::path(path.string() + ".damaged")), text);
  EXPECT_EQ(Reopened(), expected) << "mended once, read cleanly after";
}

}  // namespace
}  // namespace vexa
