/*
 * Builds the general statistics table from a fixed list of titles, which decides the figures shown
 * and their order in each section; a statistic whose key is not listed gets no row.
 */
#include "menu/profile_general_stats_manager.h"

#include <utility>

#include "menu/leaderboard_cell.h"
#include "menu/result_statistics.h"

namespace vexa {

const std::vector<ProfileStatsTable::Title>& ProfileGeneralStatsManager::orderKeys() {
  // Static, because the rows in InitTable keep pointers to these entries.
  static const std::vector<Title> order = {
      {"currentStage", "Current Stage"},
      {"mostReplayedStage", "Most Replayed Stage"},
      {"batteriesUsed", "Batteries Used"},
      {"courageSpent", "Courage Spent"},
      {"courageRefillBoxesUsed", "Courage Refill Boxes Used"},
      {"totalTokensEarned", "Total Tokens Earned"},
      {"experienceSpentOnUpgrades", "Experience Spent"},
      {"dailyBonusesAcquired", "Daily Bonuses Acquired"},
      {"hourlyBonusesAcquired", "Hourly Bonuses Acquired"},
      {"meshNetworkPowerOnTime", "Mesh Network Mode Power-on time"},
  };
  return order;
}

void ProfileGeneralStatsManager::InitTable(const std::vector<LeaderboardSection>& sections) {
  ClearCells();
  for (const LeaderboardSection& section : sections) {
    std::vector<std::pair<const Title*, const LeaderboardStats*>> rows;
    for (const Title& t : orderKeys()) {
      if (const LeaderboardStats* stat = section.Find(t.key)) rows.emplace_back(&t, stat);
    }
    // A section with none of the listed statistics gets no header either.
    if (rows.empty()) continue;
    if (LeaderboardHeaderCell* header = AddHeaderCell()) header->InitCell(section);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (LeaderboardCell* cell = AddCell()) {
        // The last two arguments depend on position: of 3 rows, 0 and 2 count as even and only row
        // 2 as last.
        cell->InitGeneralStatsCell(rows[r].first->title, *rows[r].second, r % 2 == 0, r + 1 == rows.size());
      }
    }
  }
}

}  // namespace vexa
