// The development start on a boss stage: the scripted player plays the stage to its end without a
// frame limit, and the report names the boss with its health and the length of the fight.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/command_line.h"
#include "app/game_runner.h"
#include "host/files.h"
#include "host/test_host.h"

namespace vexa {
namespace {

TEST(BossReportTest, AReportedBossStagePlaysToItsEndAndNamesTheBoss) {
  host::TestHost scratch;  // only for its temporary folder
  const auto folder = scratch.tempDir();
  const auto report = folder / "r.json";
  auto parsed = app::ParseCommandLine({"--headless", "--skip-splash", "--skip-menu", "--autoplay", "--stage", "10",
                                       "--report", report.string(), "--data-dir", (folder / "data").string()});
  ASSERT_TRUE(parsed.line) << parsed.error;
  std::ostringstream out, err;
  ASSERT_EQ(app::Run(*parsed.line, out, err), 0) << err.str();
  auto text = host::ReadFile(report);
  ASSERT_TRUE(text);
  const auto line = nlohmann::json::parse(*text);
  EXPECT_GT(line["frames"].get<int>(), 600) << "a reported run is not cut at the default frame count";
  EXPECT_NE(line["result"], "none") << "the stage came to an end";
  ASSERT_EQ(line["bosses"].size(), 1u);
  const auto& boss = line["bosses"][0];
  EXPECT_EQ(boss["name"], "Hoverbot");
  EXPECT_GT(boss["maxHp"].get<double>(), 0.0);
  EXPECT_GT(boss["fightSeconds"].get<double>(), 0.0);
  EXPECT_EQ(boss["killed"].get<bool>(), line["result"] == "complete") << "a won stage has its boss dead";
  if (boss["killed"].get<bool>()) {
    EXPECT_EQ(boss["hp"].get<double>(), 0.0);
  }
}

}  // namespace
}  // namespace vexa
