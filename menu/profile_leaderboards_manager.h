// The Leaderboards tab of the profile screen: the sections General, Weapons, Enemies and Abilities
// in that order, each a heading and its statistics in their fixed order with their titles, then a
// closing row. A section or row the backend leaves out, or one it adds that the tables do not
// know, is skipped; the rest is shown.
#pragma once

#include <vector>

#include "menu/profile_stats_table.h"

namespace vexa {

struct LeaderboardSection;

class ProfileLeaderboardsManager : public ProfileStatsTable {
 public:
  struct SectionOrder {
    const char* name;
    std::vector<Title> stats;
  };
  // The display order: the sections, and within each its statistics with their titles.
  static const std::vector<SectionOrder>& orderSectionKeys();

  void InitTable(const std::vector<LeaderboardSection>& sections);
};

}  // namespace vexa
