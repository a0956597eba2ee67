/*
 * Checks how the statistics manager gathers counts and queues them. Tests fill the current record,
 * save it to the end of the profile's queue, and look at the queue in memory or in the saved
 * profile; one sends and expects an immediate end without an answer.
 */
#include <gtest/gtest.h>

#include "economy_fixture.h"

namespace vexa::testing {
namespace {

TEST_F(EconomyTest, SavingStatisticsQueuesThemOldestFirstAndStartsAnew) {
  StatisticsManager& manager = StatisticsManager::Instance();
  manager.currentStatistics.leaderbordStats.weaponsLeaderbordStats.rifleKills = 20;
  manager.SaveCurrentStatistics();
  EXPECT_EQ(manager.currentStatistics, Statistics{});
  manager.currentStatistics.generalStats.generalGeneralStats.courageSpent = 1;
  manager.SaveCurrentStatistics();

  Profile saved = Saved();
  ASSERT_EQ(saved.statisticsQueue.size(), 2u);
  EXPECT_EQ(saved.statisticsQueue[0].leaderbordStats.weaponsLeaderbordStats.rifleKills, 20);
  EXPECT_EQ(saved.statisticsQueue[1].generalStats.generalGeneralStats.courageSpent, 1);
  EXPECT_EQ(saved.statisticsQueue, profile().statisticsQueue);
}

TEST_F(EconomyTest, CountsMadeBeforeTheManagersFirstFrameAreKept) {
  ASSERT_EQ(StatisticsManager::TryInstance(), nullptr);
  player->BuyUpgrade(UpgradeParameterKeys::GunDamageKey, 0, 0, 2);  // creates the manager on demand
  // The frames matter: set-up on the manager's first frame must not wipe counts made before it.
  host.Frames(2);
  EXPECT_EQ(stats().generalStats.generalGeneralStats.batteriesUsed, 2u);
}

TEST_F(EconomyTest, SendingWithoutABackendClientKeepsTheQueueAndStillEnds) {
  StatisticsManager& manager = StatisticsManager::Instance();
  manager.currentStatistics.leaderbordStats.weaponsLeaderbordStats.rifleKills = 7;
  manager.SaveCurrentStatistics();
  int ends = 0;
  // Starts as true, so only a call with an empty response can make it false.
  bool answered = true;
  manager.SendStatistics([&](const std::optional<ResponseSetStatistics>& response) {
    ++ends;
    answered = response.has_value();
  });
  // No frame has run since the send, so the callback came before SendStatistics returned.
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(answered);
  ASSERT_EQ(Saved().statisticsQueue.size(), 1u);
  EXPECT_EQ(Saved().statisticsQueue[0].leaderbordStats.weaponsLeaderbordStats.rifleKills, 7);
}

}  // namespace
}  // namespace vexa::testing
