// The campaign on short ranges of the real game: it finishes, its files parse and agree with the
// profile it leaves; a stage given up at every try becomes a wall and costs the waiting for courage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/campaign_report.h"
#include "app/campaign_runner.h"
#include "host/files.h"
#include "profile/courage_counter.h"
#include "profile/profile_serializer.h"

namespace vexa::app {
namespace {

namespace fs = std::filesystem;

// Gives each test its own output folder, named from the process id and the running test, so that
// parallel test processes and neighbouring tests do not read each other's files. The folder is
// only named and cleared here; the code under test has to create it.
class CampaignRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vexa-campaign-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Reads in binary mode so that the bytes arrive unchanged. A missing file gives an empty string
  // instead of an error, so it shows up later as a wrong row count or a failed parse.
  static std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The CSV as rows of cells, the header first.
  static std::vector<std::vector<std::string>> Cells(const std::string& csv) {
    // Splits at each comma with no notion of quoting, so the cells themselves must not contain
    // commas. An empty cell at the very end of a line is dropped: "1,won," gives two cells, which
    // the caller's check against the header width catches.
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
      std::vector<std::string> cells;
      std::istringstream parts(line);
      std::string cell;
      while (std::getline(parts, cell, ',')) cells.push_back(cell);
      rows.push_back(cells);
    }
    return rows;
  }

  static Profile SavedProfile(const fs::path& file) {
    const auto bytes = host::ReadFile(file);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a profile. An unreadable file is recorded as a failure and the caller compares
    // against a default profile.
    EXPECT_TRUE(bytes.has_value()) << file;
    if (!bytes) return {};
    return ProfileSerializer::Deserialize(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  }

  fs::path dir_;
};

TEST_F(CampaignRunnerTest, StagesOneToSixWriteParsableReportsThatMatchTheProfileOnDisk) {
  std::ostringstream out, err;
  // ASSERT ends the test when the campaign fails, since there would be no reports worth reading;
  // the runner's own message is printed.
  ASSERT_EQ(RunCampaign({"--stages", "1-6", "--tries", "2", "--out", dir_.string()}, out, err), 0) << err.str();

  const auto csv = Cells(Text(dir_ / "campaign.csv"));
  ASSERT_EQ(csv.size(), 7u) << "a header and one row per stage";
  const std::vector<std::string>& header = csv.front();
  // Looks columns up by name so that the test does not depend on their order. An unknown name
  // records a failure and returns 0, which keeps the indexing that follows within the row.
  auto column = [&header](const std::string& name) {
    for (size_t i = 0; i < header.size(); ++i)
      if (header[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return size_t{0};
  };
  for (size_t r = 1; r < csv.size(); ++r) {
    // The width must match before cells are picked by header position. The header is row 0 and the
    // range starts at stage 1, so the row index is also the stage number.
    ASSERT_EQ(csv[r].size(), header.size()) << "row " << r;
    EXPECT_EQ(csv[r][column("stage")], std::to_string(r));
  }

  const nlohmann::json json = nlohmann::json::parse(Text(dir_ / "campaign.json"));
  const nlohmann::json& stages = json.at("stages");
  ASSERT_EQ(stages.size(), 6u);
  // Starting from zero with a strict comparison means that the first stage must add play time as
  // well, not only the later ones.
  double playedBefore = 0.0;
  for (size_t i = 0; i < stages.size(); ++i) {
    const nlohmann::json& s = stages[i];
    EXPECT_EQ(s.at("stage").get<int>(), static_cast<int>(i) + 1);
    EXPECT_GE(s.at("tries").get<int>(), 1);
    EXPECT_LE(s.at("tries").get<int>(), 2);
    EXPECT_GT(s.at("stageSeconds").get<double>(), 0.0);
    EXPECT_GT(s.at("barrierHealthMax").get<double>(), 0.0);
    EXPECT_GT(s.at("powerRatio").get<double>(), 0.0) << "stage " << i + 1;
    EXPECT_GT(s.at("framesPerSecond").get<double>(), 0.0);
    EXPECT_GT(s.at("playSecondsSoFar").get<double>(), playedBefore) << "play time only grows";
    playedBefore = s.at("playSecondsSoFar").get<double>();
    // The same figures in both files.
    EXPECT_EQ(csv[i + 1][column("result")], s.at("result").get<std::string>());
    // The cells are compared as text, so the CSV has to hold plain decimal digits. Row i + 1 pairs
    // with JSON entry i because of the header.
    EXPECT_EQ(csv[i + 1][column("tokens")], std::to_string(s.at("tokens").get<uint64_t>()));
    if (s.at("result") == "won") {
      EXPECT_GT(s.at("enemiesKilled").get<int>(), 0);
      EXPECT_GT(s.at("experienceEarned").get<uint64_t>(), 0u);
    }
  }
  // What the battle showed: every kill counted once and no overkill, so the first stage's waves take
  // exactly the health of its 19 weak walkers (20 each); the barrier damage of the two phases is what
  // the barrier lost; a stage won untouched never reads as tight.
  if (stages[0].at("tries") == 1) {
    // Rate times duration gives the damage back: 19 * 20 = 380, so waves lasting 38 s would have
    // to report 10 per second. This is checked for a single try only.
    EXPECT_NEAR(stages[0].at("deliveredDps").get<double>() * stages[0].at("waveSeconds").get<double>(), 19 * 20.0, 1.0);
  }
  for (const nlohmann::json& s : stages) {
    // A barrier of 100 with 70 left has lost 30, which could be split as 20 in the waves and 10 at
    // the boss; the two parts must add up to within half a point.
    const double lost = s.at("barrierHealthMax").get<double>() - s.at("barrierHealth").get<double>();
    EXPECT_NEAR(s.at("barrierDamageWaves").get<double>() + s.at("barrierDamageBosses").get<double>(), lost, 0.5)
        << "stage " << s.at("stage");
    EXPECT_GT(s.at("deliveredDps").get<double>(), 0.0);
    if (s.at("result") == "won" && lost <= 0.0) {
      EXPECT_GT(s.at("powerRatio").get<double>(), 1.2) << "stage " << s.at("stage");
    }
  }
  // Index 4 is stage 5, which has a boss, and index 3 is stage 4, which has none. The boss figures
  // must be positive for the first and exactly zero for the second.
  EXPECT_GT(stages[4].at("bossDeliveredDps").get<double>(), 0.0);
  EXPECT_GT(stages[4].at("bossRatio").get<double>(), 0.0);
  EXPECT_EQ(stages[3].at("bossRatio").get<double>(), 0.0);
  // Compares two truth values, so it fails both for a win without a boss kill and for a boss kill
  // without a win.
  EXPECT_EQ(stages[4].at("bossesKilled").get<int>() > 0, stages[4].at("result") == "won") << "stage 5 has a boss";
  EXPECT_GT(stages[4].at("bossWaveHealth").get<double>(), stages[4].at("waveHealth").get<double>())
      << "the boss and the escort outweigh any wave";
  EXPECT_GT(stages[4].at("bossMargin").get<double>(), 0.0);
  EXPECT_EQ(stages[3].at("bossWaveHealth").get<double>(), 0.0);
  EXPECT_EQ(stages[3].at("bossMargin").get<double>(), 0.0);
  EXPECT_NE(Text(dir_ / "summary.md").find("Walls"), std::string::npos);

  // The player on disk is the one the last row describes.
  const nlohmann::json& last = stages.back();
  const Profile saved = SavedProfile(dir_ / "profile.vexa");
  EXPECT_EQ(saved.playerStage, last.at("playerStage").get<int>());
  EXPECT_EQ(saved.playerLevel, last.at("playerLevel").get<int>());
  EXPECT_EQ(saved.playerExperience, last.at("experience").get<uint64_t>());
  EXPECT_EQ(saved.playerTokens, last.at("tokens").get<uint64_t>());
  EXPECT_EQ(saved.playerBatteries, last.at("batteries").get<uint64_t>());
  int upgrades = 0;
  for (const auto& s : stages) upgrades += s.at("upgradesBought").get<int>();
  int levelsAboveOne = 0;
  // Level 1 is the starting level and counts as nothing bought, so an upgrade at level 4 stands
  // for three purchases, and levels 0 and 1 add none. The sum must equal the purchases of all rows
  // together.
  for (const auto& [key, level] : saved.upgradeLevels) levelsAboveOne += level > 1 ? level - 1 : 0;
  EXPECT_EQ(levelsAboveOne, upgrades) << "every upgrade the report counts is in the profile";
  EXPECT_GT(upgrades, 0);
  if (json.at("walls").empty()) {
    // Six wins from stage 1 leave the player on stage 7. This holds only without a wall, because a
    // wall stops the player earlier.
    EXPECT_EQ(saved.playerStage, 7);
  }
}

// A boss stage given up after 10 s at each of six tries: five courage are spent, the sixth try waits
// for the refill, and the stage is a wall that ends the campaign without moving the player on.
TEST_F(CampaignRunnerTest, AStageLostAtEveryTryIsAWallAndWaitsForCourage) {
  CampaignOptions options;
  options.firstStage = 5;
  // Leaves a stage beyond the expected wall, so that a campaign that wrongly went on would show a
  // second row.
  options.lastStage = 6;
  options.tries = 6;
  options.stageLimitSeconds = 10.0;
  options.outDir = dir_;
  std::ostringstream progress;
  CampaignRunner runner(options, progress);
  std::string error;
  ASSERT_TRUE(runner.Run(&error)) << error;

  const CampaignReport& report = runner.report();
  // Must hold before front() is used, which needs a row to exist.
  ASSERT_EQ(report.rows.size(), 1u) << "the campaign stops at the wall";
  const CampaignStageRow& row = report.rows.front();
  EXPECT_EQ(row.result, "lost");
  EXPECT_EQ(row.tries, 6);
  EXPECT_EQ(report.Walls(), std::vector<int>{5});
  EXPECT_NE(report.endNote.find("stage 5"), std::string::npos) << report.endNote;
  EXPECT_GT(row.waitSecondsSoFar, 0.0);
  // The total wait has to be positive but no longer than one refill period, with a second of
  // slack; waiting for a full refill would exceed it.
  EXPECT_LE(row.waitSecondsSoFar, CourageCounter::kPeriodSeconds + 1.0) << "one unit is enough for one try";
  EXPECT_EQ(SavedProfile(dir_ / "profile.vexa").playerStage, 5);
  EXPECT_NE(Text(dir_ / "summary.md").find("Walls (lost at every try): 5"), std::string::npos);
}

// A successful parse fills the options and a refused one leaves them empty and fills the error
// text; both halves are checked.
TEST(CampaignArgsTest, RangesAndBadValues) {
  const CampaignArgs good = ParseCampaignArgs({"--stages", "3-9", "--tries", "2", "--skill", "0.5", "--out", "x"});
  ASSERT_TRUE(good.options) << good.error;
  EXPECT_EQ(good.options->firstStage, 3);
  EXPECT_EQ(good.options->lastStage, 9);
  EXPECT_EQ(good.options->tries, 2);
  EXPECT_FLOAT_EQ(good.options->skill, 0.5f);
  EXPECT_FLOAT_EQ(good.options->aimSpread, 0.0f) << "the perfect aim is the default";
  const CampaignArgs aimed = ParseCampaignArgs({"--aim-spread", "40", "--reaction", "0.5", "--tap-rate", "5"});
  ASSERT_TRUE(aimed.options) << aimed.error;
  EXPECT_FLOAT_EQ(aimed.options->aimSpread, 40.0f);
  EXPECT_FLOAT_EQ(aimed.options->reaction, 0.5f);
  EXPECT_FLOAT_EQ(aimed.options->tapRate, 5.0f);
  // A single number sets both ends of the range.
  const CampaignArgs single = ParseCampaignArgs({"--stages", "12"});
  ASSERT_TRUE(single.options);
  EXPECT_EQ(single.options->firstStage, 12);
  EXPECT_EQ(single.options->lastStage, 12);

  // Covers a reversed range, a start below 1, text for a number, missing values, an unknown option
  // and values out of range. The "nan" entry matters because it compares false with each bound, so
  // a plain check for too low or too high would let it through.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--stages", "9-3"}, {"--stages", "0-4"}, {"--stages", "a-b"}, {"--stages"}, {"--tries", "0"},
           {"--skill", "1.5"}, {"--seed", "-1"}, {"--out", ""}, {"--stage-limit", "1"}, {"--frobnicate"},
           {"--aim-spread", "-3"}, {"--reaction", "nan"}, {"--tap-rate", "100"}, {"--reaction"}}) {
    const CampaignArgs parsed = ParseCampaignArgs(bad);
    EXPECT_FALSE(parsed.options) << bad.front();
    EXPECT_FALSE(parsed.error.empty()) << bad.front();
  }
}

// What the summary names: walls, runs of stages that hardly matter, and tight stages.
TEST(CampaignReportTest, WallsFlatStretchesAndTightStages) {
  CampaignReport report;
  // Sets only the four fields the report's rules are tested on; the others keep the row's
  // defaults.
  auto add = [&report](int stage, int tries, const char* result, float ratio) {
    CampaignStageRow row;
    row.stage = stage;
    row.tries = tries;
    row.result = result;
    row.powerRatio = ratio;
    report.rows.push_back(row);
  };
  for (int s = 1; s <= 12; ++s) add(s, 1, "won", 3.5f);  // 1-12 flat
  add(13, 2, "won", 3.5f);                               // a replay breaks the run
  for (int s = 14; s <= 22; ++s) add(s, 1, "won", 4.0f);  // only nine: not a stretch
  add(23, 1, "won", 1.1f);
  add(24, 3, "lost", 0.8f);
  // Default thresholds. With them twelve easy wins make a stretch and nine do not.
  CampaignThresholds t;
  EXPECT_EQ(report.Walls(), std::vector<int>{24});
  const std::vector<CampaignRange> flat = report.FlatStretches(t);
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_EQ(flat[0].first, 1);
  EXPECT_EQ(flat[0].last, 12);
  // Stage 23 was won at the first try but with a ratio of only 1.1, and stage 24 was lost; both
  // count as tight. Stage 13 needed two tries, yet its ratio of 3.5 keeps it out.
  EXPECT_EQ(report.TightStages(t), (std::vector<int>{23, 24}));
  // Boss stages 5, 10, 15 and 20; 15 stands well below the median (0.45).
  for (auto [index, margin] : {std::pair{4, 0.5f}, {9, 0.4f}, {14, 0.2f}, {19, 0.6f}}) {
    // Rows start at stage 1, so index 4 is stage 5.
    report.rows[index].bossWaveHealth = 1000.0f;
    report.rows[index].bossMargin = margin;
  }
  // Sorted, the margins are 0.2, 0.4, 0.5 and 0.6, and the middle two average 0.45. The rows
  // without a boss wave must not enter the median.
  EXPECT_FLOAT_EQ(report.MedianBossMargin(), 0.45f);
  EXPECT_EQ(report.HardBossStages(t), std::vector<int>{15});
  // Counts stages with a lost try, not the tries: stage 13, won at its second, and stage 24, lost
  // at all three.
  EXPECT_EQ(report.StagesLost(), 2);
  const std::string summary = report.Summary(t);
  EXPECT_NE(summary.find("Flat stretches"), std::string::npos);
  EXPECT_NE(summary.find("1-12"), std::string::npos);
  // A stretch that runs to the last row is closed too.
  report.rows.pop_back();
  report.rows.pop_back();
  // With stages 23 and 24 removed, these wins join on to 14-22. The ratio changes from 4.0 to 5.0
  // inside the stretch, which must not split it.
  for (int s = 23; s <= 30; ++s) add(s, 1, "won", 5.0f);
  ASSERT_EQ(report.FlatStretches(t).size(), 2u);
  EXPECT_EQ(report.FlatStretches(t)[1].first, 14);
  EXPECT_EQ(report.FlatStretches(t)[1].last, 30);
}

}  // namespace
}  // namespace vexa::app
