/*
 * Fills the Leaderboards table by walking a fixed display order instead of the order the sections
 * arrive in. InitTable clears the old rows, then looks up each ordered section by name, collects
 * the statistics that both sides know, and only after that adds the heading and rows through the
 * base class. The footer is requested last, even when no section matched.
 */
#include "menu/profile_leaderboards_manager.h"

#include "menu/leaderboard_cell.h"
#include "menu/result_statistics.h"

namespace vexa {

const std::vector<ProfileLeaderboardsManager::SectionOrder>& ProfileLeaderboardsManager::orderSectionKeys() {
  // Built once, on the first call, so the pointers InitTable takes into it stay valid. Keys are
  // compared for exact equality with the names the backend sends, while titles are free text:
  // machineGunsKills is shown as "Drone Kills".
  static const std::vector<SectionOrder> order = {
      {"General",
       {{"currentStage", "Current Stage"},
        {"stagesLost", "Stages Lost"},
        {"barrierDamageSustained", "Barrier Damage Sustained"},
        {"experienceEarned", "Experience Earned"},
        {"tokensMined", "Tokens Mined"},
        {"hourlyBonusesAcquired", "Hourly Bonuses Acquired"}}},
      {"Weapons",
       {{"gunKills", "Gun Kills"},
        {"gunBulletsShot", "Gun Bullets Shot"},
        {"gunKillRatio", "Gun Kill Ratio"},
        {"rifleKills", "Rifle Kills"},
        {"rifleBulletsShot", "Rifle Bullets Shot"},
        {"rifleKillRatio", "Rifle Kill Ratio"},
        {"rocketKills", "Rocket Kills"},
        {"rocketMissilesShot", "Rocket Missiles shot"},
        {"rocketKillRatio", "Rocket Kill Ratio"},
        {"machineGunsKills", "Drone Kills"},
        {"explosionGrenadesKills", "Explosion Grenades Kills"},
        {"eMPGrenadesHits", "EMP Grenades Hits"}}},
      {"Enemies",
       {{"criticalHits", "Critical Hits"},
        {"totalEnemiesKills", "Total Enemies Kills"},
        {"groundEnemiesKills", "Ground Enemies Kills"},
        {"rangedEnemiesKills", "Ranged Enemies Kills"},
        {"meshNetworkKills", "Mesh Network Kills"}}},
      {"Abilities",
       {{"pushBackUses", "Battering Ram Ability Uses"},
        {"pushBackHits", "Battering Ram Ability Hits"},
        {"eMPFieldUses", "EMP Field Ability Uses"},
        {"eMPFieldHits", "EMP Field Ability Hits"},
        {"heavenlyStrikeUses", "Air Support Ability Uses"},
        {"heavenlyStrikeKills", "Air Support Ability Kills"}}},
  };
  return order;
}

void ProfileLeaderboardsManager::InitTable(const std::vector<LeaderboardSection>& sections) {
  ClearCells();
  for (const SectionOrder& order : orderSectionKeys()) {
    const LeaderboardSection* section = nullptr;
    for (const LeaderboardSection& s : sections) {
      if (s.name == order.name) {
        // When two sections share a name, the first one is used.
        section = &s;
        break;
      }
    }
    if (section == nullptr) continue;
    // Only the rows the order knows and the section has; their count decides the last row.
    std::vector<std::pair<const Title*, const LeaderboardStats*>> rows;
    for (const Title& t : order.stats) {
      if (const LeaderboardStats* stat = section->Find(t.key)) rows.emplace_back(&t, stat);
    }
    // The heading waits until the rows are known, so a section without a single known statistic
    // leaves no lone heading.
    if (rows.empty()) continue;
    if (LeaderboardHeaderCell* header = AddHeaderCell()) header->InitCell(*section);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (LeaderboardCell* cell = AddCell()) {
        // The flags follow the rows shown, not their places in the fixed order. With three rows, r
        // = 0 and r = 2 pass true for the even flag, and only r = 2 passes true for the last row.
        cell->InitLeaderboardCell(rows[r].first->title, *rows[r].second, r % 2 == 0, r + 1 == rows.size());
      }
    }
  }
  AddFooterCell();
}

}  // namespace vexa
