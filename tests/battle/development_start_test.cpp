// The executable's development start: a stage is played from the command line to its end and the
// report file holds one JSON line about it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/command_line.h"
#include "app/game_runner.h"
#include "host/files.h"
#include "host/test_host.h"

namespace vexa {
namespace {

// The game runs inside the test process through the same entry the command line leads to, and the
// report file is then read back from the temporary folder.
TEST(DevelopmentStartTest, AReportedStageRunsToItsEndAndSaysHowItWent) {
  host::TestHost scratch;  // only for its temporary folder
  const auto folder = scratch.tempDir();
  const auto report = folder / "r.json";
  auto parsed = app::ParseCommandLine({"--headless", "--skip-splash", "--skip-menu", "--stage", "2", "--frames",
                                       "20000", "--report", report.string(), "--data-dir", (folder / "data").string()});
  ASSERT_TRUE(parsed.line) << parsed.error;
  std::ostringstream out, err;
  // A lost stage is still a successful run, so the exit code is 0.
  ASSERT_EQ(app::Run(*parsed.line, out, err), 0) << err.str();
  auto text = host::ReadFile(report);
  ASSERT_TRUE(text);
  ASSERT_EQ(text->back(), '\n');
  // Parsing the whole file also proves that it holds a single report, because the parser throws on
  // further content after the first value.
  const auto line = nlohmann::json::parse(*text);
  EXPECT_EQ(line["stage"], 2);
  EXPECT_EQ(line["result"], "failed") << "no hero weapons yet: the stage is lost to the enemies";
  EXPECT_LT(line["frames"].get<int>(), 20000) << "the run ends with the stage";
  EXPECT_GT(line["gameSeconds"].get<double>(), 10.0);
  EXPECT_GT(line["enemiesSpawned"].get<int>(), 0);
  // The comparison is exact: the blow that breaks the barrier must leave its health at zero and
  // not below.
  EXPECT_EQ(line["barrierHealth"].get<double>(), 0.0);
  EXPECT_GE(line["experience"].get<int>(), 0);
}

// A refused command line has no value in its line field. Stage numbers start at 1, the stage must
// be a number, and the report option needs a path after it.
TEST(DevelopmentStartTest, TheDevelopmentOptionsAreCheckedOnTheCommandLine) {
  EXPECT_FALSE(app::ParseCommandLine({"--stage", "0"}).line);
  EXPECT_FALSE(app::ParseCommandLine({"--stage", "x"}).line);
  EXPECT_FALSE(app::ParseCommandLine({"--report"}).line);
  auto parsed = app::ParseCommandLine({"--skip-splash", "--skip-menu", "--stage", "12"});
  ASSERT_TRUE(parsed.line);
  EXPECT_TRUE(parsed.line->skipSplash);
  EXPECT_TRUE(parsed.line->skipMenu);
  EXPECT_EQ(parsed.line->stage, 12);
}

}  // namespace
}  // namespace vexa
