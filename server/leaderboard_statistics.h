// The statistics the leaderboards keep: how a posted stage record is read, how it adds to a
// player's totals and best results, and how the answer document the profile screens show is
// spelled. One table drives all three, so a statistic cannot be read under one name and ranked
// under another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexa::server {

class LeaderboardStatistics {
 public:
  enum class Kind {
    Sum,     // adds up over the stages played
    Max,     // the highest value posted (the stage reached)
    Latest,  // the last value posted (the most replayed stage is a stage number, not a count)
    Ratio,   // whole percentage of kills per shot, from the summed kills and shots
  };

  struct Definition {
    const char* group;       // "Leaderboards" or "General Stats", in the posted text and the answer
    const char* section;     // "General", "Weapons", "Enemies", "Abilities"
    const char* inputKey;    // key in the posted statistics text
    const char* outputName;  // "Name" in the answer, as the profile screen's order tables spell it
    const char* column;      // database column holding the player's value (best: "b_" + column)
    Kind kind;
    // The default range one record may carry: the most a single record of the shipped game can
    // hold (derived from its content, see docs/backend-api.md), and 0, or -1 for the two counts
    // that a won stage takes back. A posted value outside counts as 0.
    double minPerRecord;
    double maxPerRecord;
    bool fractional;         // seconds as a float; everything else must be a whole number
    int ratioKills = -1;     // for Ratio: indices of the summed kills and shots
    int ratioShots = -1;
  };

  static constexpr std::size_t kCount = 39;
  using Values = std::array<double, kCount>;

  // In answer order: the leaderboard sections "General", "Weapons", "Enemies", "Abilities", then
  // "General Stats" / "General".
  static const std::array<Definition, kCount>& Definitions();

  // What one record may carry per statistic, in table order: the server's setting.
  struct Range {
    double least = 0;
    double most = 0;
  };
  using Caps = std::array<Range, kCount>;
  static Caps DefaultCaps();

  // One posted record, or the reason it is malformed (a missing or non-numeric value, or a
  // fraction where a count belongs). A value outside its range reads as 0. Keys not in the table
  // are ignored.
  struct Parsed {
    std::optional<Values> values;
    std::string error;
  };
  static Parsed Parse(std::string_view text, const Caps& caps = DefaultCaps());

  // A player's standing: the totals, the best single-stage results and how many records made them.
  struct Totals {
    Values value{};
    Values best{};
    int64_t records = 0;
  };
  static void Apply(const Values& record, Totals& totals);

  // Rounded whole percentage; 0 when nothing was shot.
  static int64_t RatioPercent(double kills, double shots);
  // What the answer shows: whole numbers clamped to the 32-bit range the game reads.
  static int64_t Shown(double value);

  struct Standing {
    Values playerPlace{};  // 1 + players with a strictly higher value
    int64_t rankedPlayers = 0;
  };
  // The statistics document: {"Leaderboards": [sections], "General Stats": [sections]}, each
  // section {"Name", "Values": [{"Name", "Value", "PlayerWorldPlace", "TotalWorldPlace",
  // "BestResult"}]}.
  static std::string AnswerDocument(const Totals& totals, const Standing& standing);
};

}  // namespace vexa::server
