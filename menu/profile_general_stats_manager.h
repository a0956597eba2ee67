// The General Stats tab of the profile screen: every section the backend sends, in its order, a
// heading and the player's own totals in their fixed order with their titles, each number in the
// last column. Rows the order does not know are skipped.
#pragma once

#include <vector>

#include "menu/profile_stats_table.h"

namespace vexa {

struct LeaderboardSection;

class ProfileGeneralStatsManager : public ProfileStatsTable {
 public:
  static const std::vector<Title>& orderKeys();

  void InitTable(const std::vector<LeaderboardSection>& sections);
};

}  // namespace vexa
