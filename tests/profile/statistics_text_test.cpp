/*
 * Checks the JSON text made from a statistics record, the formatting of its floats, and the
 * visitor that walks its fields. A helper fills a record with telling values; one test compares
 * its whole text, keys and order included, and another counts the names the visitor reaches. NaN
 * and infinity, which JSON cannot hold, are expected as 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/statistics.h"

namespace vexa {
namespace {

// Every field carries its own value, so a field written under the wrong key or in the wrong place shows.
Statistics DistinctStatistics() {
  Statistics s;
  auto& g = s.leaderbordStats.generalLeaderbordStats;
  g.currentStage = 7;
  g.stagesLost = 2;
  g.barrierDamageSustained = 1234;
  g.experienceEarned = 16777217;  // one past what a 32-bit float holds exactly
  g.tokensMined = 55;
  g.hourlyBonusesAcquired = 3;
  auto& e = s.leaderbordStats.enemiesLeaderbordStats;
  e.totalEnemiesKills = 40;
  e.criticalHits = 11;
  e.groundEnemiesKills = 30;
  e.rangedEnemiesKills = 10;
  e.meshNetworkKills = 4;
  auto& w = s.leaderbordStats.weaponsLeaderbordStats;
  w.gunKills = 12;
  w.gunBulletsShot = 90;
  w.rifleKills = 20;
  w.rifleBulletsShot = 200;
  w.rocketKills = 5;
  w.rocketMissilesShot = 6;
  w.machineGunsKills = 8;
  w.explosionGrenadesKills = 9;
  w.EMPGrenadesHits = 13;
  auto& a = s.leaderbordStats.abilitesLeaderbordStats;
  a.pushBackHits = 14;
  a.pushBackUses = 15;
  a.EMPFieldHits = 16;
  a.EMPFieldUses = 17;
  a.heavenlyStrikeKills = 18;
  a.heavenlyStrikeUses = 19;
  auto& gg = s.generalStats.generalGeneralStats;
  gg.currentStage = 7;
  gg.mostReplayedStage = 4;
  gg.totalTokensEarned = 1500;
  gg.experienceSpentOnUpgrades = 300;
  gg.dailyBonusesAcquired = 1;
  gg.batteriesUsed = 21;
  gg.courageSpent = 22;
  gg.courageRefillBoxesUsed = 23;
  // Negative, to show that this counter is signed and keeps its sign in the text.
  gg.hourlyBonusesAcquired = -1;
  gg.meshNetworkPowerOnTime = 12.5f;
  return s;
}

TEST(StatisticsText, WritesEveryKeyInOrderCompactly) {
  // experienceEarned was set to 16777217 and comes out as 16777216, the nearest 32-bit float. The
  // kill ratios are not worked out from the counts: gunKillRatio stays 0 despite 12 kills from 90
  // bullets.
  const char* expected =
      R"({"Leaderboards":{"General":{"currentStage":7,"stagesLost":2,"barrierDamageSustained":1234,)"
      R"("experienceEarned":16777216,"tokensMined":55,"hourlyBonusesAcquired":3},)"
      R"("Enemies":{"totalEnemiesKills":40,"criticalHits":11,"groundEnemiesKills":30,"rangedEnemiesKills":10,)"
      R"("meshNetworkKills":4},)"
      R"("Weapons":{"gunKills":12,"gunBulletsShot":90,"gunKillRatio":0,"rifleKills":20,"rifleBulletsShot":200,)"
      R"("rifleKillRatio":0,"rocketKills":5,"rocketMissilesShot":6,"rocketKillRatio":0,"machineGunsKills":8,)"
      R"("explosionGrenadesKills":9,"EMPGrenadesHits":13},)"
      R"("Abilities":{"pushBackHits":14,"pushBackUses":15,"EMPFieldHits":16,"EMPFieldUses":17,)"
      R"("heavenlyStrikeKills":18,"heavenlyStrikeUses":19}},)"
      R"("General Stats":{"General":{"currentStage":7,"mostReplayedStage":4,"totalTokensEarned":1500,)"
      R"("experienceSpentOnUpgrades":300,"dailyBonusesAcquired":1,"batteriesUsed":21,"courageSpent":22,)"
      R"("courageRefillBoxesUsed":23,"hourlyBonusesAcquired":-1,"meshNetworkPowerOnTime":12.5}}})";
  EXPECT_EQ(DistinctStatistics().Serialize(), expected);
}

TEST(StatisticsText, IsValidJsonEvenAtTheExtremes) {
  Statistics s;
  s.leaderbordStats.generalLeaderbordStats.tokensMined = UINT64_MAX;
  s.leaderbordStats.generalLeaderbordStats.currentStage = INT32_MIN;
  s.generalStats.generalGeneralStats.meshNetworkPowerOnTime = std::numeric_limits<float>::quiet_NaN();
  // Parsing throws on text that is not valid JSON, which fails the test.
  auto parsed = nlohmann::json::parse(s.Serialize());
  // The largest 64-bit count is compared as a float, near 2 to the power of 64, because its text
  // need not hold every digit.
  EXPECT_FLOAT_EQ(parsed["Leaderboards"]["General"]["tokensMined"].get<float>(), 1.8446744e19f);
  EXPECT_EQ(parsed["Leaderboards"]["General"]["currentStage"].get<int64_t>(), INT32_MIN);
  EXPECT_EQ(parsed["General Stats"]["General"]["meshNetworkPowerOnTime"].get<double>(), 0.0);
}

TEST(StatisticsText, FloatsUseTheShortestExactForm) {
  struct Case {
    float value;
    const char* text;
  };
  // Negative zero loses its sign, and 1.1 is written with the fewest digits that read back to the
  // same float, not as 1.10000002.
  for (const Case& c : {Case{0.0f, "0"}, Case{-0.0f, "0"}, Case{1.1f, "1.1"}, Case{123.0f, "123"},
                        Case{16777216.0f, "16777216"}, Case{0.25f, "0.25"},
                        Case{std::numeric_limits<float>::infinity(), "0"}}) {
    EXPECT_EQ(FormatStatisticsFloat(c.value), c.text) << c.value;
    // Infinity is written as 0, so it cannot read back to itself.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::stof(FormatStatisticsFloat(c.value)), c.value);
    }
  }
}

// The save file and the profile tool rely on the visitor covering every field once, in order.
TEST(StatisticsRecords, VisitorReachesEveryField) {
  Statistics s = DistinctStatistics();
  std::vector<std::string> names;
  // The walk has two levels: the outer visitor receives each group, whose own fields then come to
  // this one. The second parameter is generic because the field types differ.
  auto visitLeaf = [&names](std::string_view name, auto&) { names.emplace_back(name); };
  s.leaderbordStats.VisitFields([&](std::string_view, auto& record) { record.VisitFields(visitLeaf); });
  s.generalStats.VisitFields([&](std::string_view, auto& record) { record.VisitFields(visitLeaf); });
  // That makes 39 names. They are kept in a list and not a set, since currentStage and
  // hourlyBonusesAcquired each appear in two groups.
  EXPECT_EQ(names.size(), 6u + 5u + 12u + 6u + 10u);
  EXPECT_EQ(names.front(), "currentStage");
  EXPECT_EQ(names.back(), "meshNetworkPowerOnTime");

  Statistics copy = s;
  EXPECT_EQ(copy, s);
  // Changes the last field visited, so a comparison that stopped short of it would be caught.
  copy.generalStats.generalGeneralStats.meshNetworkPowerOnTime += 1.0f;
  EXPECT_NE(copy, s);
}

}  // namespace
}  // namespace vexa
