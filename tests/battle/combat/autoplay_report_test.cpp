// The development start's scripted player: the command line takes --autoplay and --skill P (a
// probability), and the report of a stage the scripted player fought carries its shots, hits, reloads
// and abilities.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/level_report.h"
#include "battle/autoplay/auto_player.h"
#include "tests/battle/combat/combat_fixture.h"

namespace vexa {
namespace {

TEST(AutoplayCommandLine, TakesTheFlagAndASkillFromZeroToOne) {
  const app::ParseResult plain = app::ParseCommandLine({"--headless", "--autoplay"});
  ASSERT_TRUE(plain.line) << plain.error;
  EXPECT_TRUE(plain.line->autoplay);
  EXPECT_FLOAT_EQ(plain.line->skill, 0.8f);
  const app::ParseResult skilled = app::ParseCommandLine({"--autoplay", "--skill", "0.25"});
  ASSERT_TRUE(skilled.line) << skilled.error;
  EXPECT_FLOAT_EQ(skilled.line->skill, 0.25f);
  for (const char* bad : {"1.5", "-0.1", "half", "nan"}) {
    const app::ParseResult refused = app::ParseCommandLine({"--autoplay", "--skill", bad});
    EXPECT_FALSE(refused.line) << bad;
    EXPECT_EQ(refused.error, "--skill needs a probability from 0 to 1") << bad;
  }
  EXPECT_FALSE(app::ParseCommandLine({"--skill"}).line);
}

TEST_F(CombatTest, TheReportOfAFoughtStageCountsShotsHitsReloadsAndAbilities) {
  AutoPlayer player(host_, AutoPlayerOptions{.skill = 0.5f, .seed = 11});
  Boot(1, false);
  ASSERT_TRUE(RunUntil([] { return Universe().isGameOver(); }, 60 * 300));
  const nlohmann::json report = nlohmann::json::parse(app::LevelReportLine(host_));
  EXPECT_EQ(report["result"], "complete");
  EXPECT_EQ(report["shots"].get<int>(), Universe().statsGunBulletsShot);
  EXPECT_EQ(report["hits"].get<int>(), Hero().shotsHit);
  EXPECT_GT(report["hits"].get<int>(), 0);
  EXPECT_LE(report["hits"].get<int>(), report["shots"].get<int>());
  EXPECT_EQ(report["hotReloads"].get<int>(), Hero().hotReloads);
  EXPECT_EQ(report["failedReloads"].get<int>(), Hero().failedReloads);
  EXPECT_EQ(report["abilitiesUsed"].get<int>(), 0) << "stage 1 has no abilities";
  EXPECT_EQ(Count("hot_reload"), Hero().hotReloads);
  EXPECT_EQ(Count("failed_reload"), Hero().failedReloads);
}

}  // namespace
}  // namespace vexa
