// The statistics document the backend answers a statistics upload with, as the profile screens read
// it: leaderboard and general sections, each a named list of statistics with the player's value,
// world place and best result, and the texts those numbers are shown as. Reading never trusts the
// backend: a section or row that is not what it should be is left out, and only a body that is not
// a JSON object at all is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

class JsonValue;

struct LeaderboardStats {
  std::string name;
  int32_t value = 0;
  int32_t playerWorldPlace = 0;
  int32_t totalWorldPlace = 0;
  int32_t bestResult = 0;

  // False, leaving the record as it was, for a row without a name or with a number that is not one.
  bool Deserialize(const JsonValue& tree);

  // Kill ratios as a percentage, the mesh network's time as a clock, everything else grouped by three.
  std::string Value() const { return Format(name, value); }
  std::string BestResult() const { return Format(name, bestResult); }
  std::string WorldPosition() const;

  static std::string Format(std::string_view statName, int32_t number);
  // "{0:D2}:{1:D2}", or with hours from one hour up; hours are not folded into days.
  static std::string FormatDuration(int32_t seconds);
};

struct LeaderboardSection {
  std::string name;
  std::vector<LeaderboardStats> stats;

  // False for a section without a name or a list of values; rows that cannot be read are skipped.
  bool Deserialize(const JsonValue& tree);
  // The section's statistic of that name, or null.
  const LeaderboardStats* Find(std::string_view statName) const;
};

struct ResultStatistics {
  std::vector<LeaderboardSection> leaderbordSections;
  std::vector<LeaderboardSection> generalStatsSections;

  // Nothing (with the reason in `error`) for text that is not a JSON object.
  static std::optional<ResultStatistics> Parse(std::string_view text, std::string* error = nullptr);
  // The leaderboard section of that name, or null.
  const LeaderboardSection* FindLeaderboard(std::string_view sectionName) const;
};

}  // namespace vexa
