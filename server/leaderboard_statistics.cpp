/*
 * Reads a posted record of play statistics, folds it into running totals and writes those totals
 * out as JSON. One table, kDefinitions, drives all three steps: a statistic's row number is also
 * its index in the caps, the record, the totals and the places. Parse turns the text into record
 * values, Apply merges them into the totals, and AnswerDocument joins the totals with the places
 * it is handed. Nothing is remembered here between calls; Apply changes only the Totals passed to
 * it.
 */
#include "server/leaderboard_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace vexa::server {

namespace {

using Kind = LeaderboardStatistics::Kind;
using Definition = LeaderboardStatistics::Definition;

// The largest signed 32-bit integer. Shown cuts every number of the answer off here, while the
// totals themselves may grow on to kTotalMax.
constexpr double kIntMax = 2147483647.0;
// Totals saturate here (2^53): exact in a double, far inside a 64-bit integer.
constexpr double kTotalMax = 9007199254740992.0;

constexpr const char* kLb = "Leaderboards";
constexpr const char* kGs = "General Stats";

// Row order matters twice. The last two numbers of a Ratio row are the row indexes of its kills
// and shots (gunKillRatio, row 8, uses 6 and 7), so a row inserted above them shifts those
// indexes, and both must stay above their ratio. Rows of one section must also stay together,
// because AnswerDocument opens a new section whenever the name changes. The flag after the range
// allows fractions. The posted key and the answer name can differ in case, as EMPFieldUses and
// eMPFieldUses do.
const std::array<Definition, LeaderboardStatistics::kCount> kDefinitions = {{
    // group, section, posted key, answer name, column, kind, least and most one record may carry
    {kLb, "General", "currentStage", "currentStage", "lb_currentStage", Kind::Max, 0, 1000, false},
    {kLb, "General", "stagesLost", "stagesLost", "lb_stagesLost", Kind::Sum, -1, 1, false},
    {kLb, "General", "barrierDamageSustained", "barrierDamageSustained", "lb_barrierDamageSustained", Kind::Sum, 0, 150000000, false},
    {kLb, "General", "experienceEarned", "experienceEarned", "lb_experienceEarned", Kind::Sum, 0, 110000, false},
    {kLb, "General", "tokensMined", "tokensMined", "lb_tokensMined", Kind::Sum, 0, 10000, false},
    {kLb, "General", "hourlyBonusesAcquired", "hourlyBonusesAcquired", "lb_hourlyBonusesAcquired", Kind::Sum, 0, 50, false},

    {kLb, "Weapons", "gunKills", "gunKills", "lb_gunKills", Kind::Sum, 0, 400, false},
    {kLb, "Weapons", "gunBulletsShot", "gunBulletsShot", "lb_gunBulletsShot", Kind::Sum, 0, 36000, false},
    {kLb, "Weapons", "gunKillRatio", "gunKillRatio", "lb_gunKillRatio", Kind::Ratio, 0, kIntMax, false, 6, 7},
    {kLb, "Weapons", "rifleKills", "rifleKills", "lb_rifleKills", Kind::Sum, 0, 400, false},
    {kLb, "Weapons", "rifleBulletsShot", "rifleBulletsShot", "lb_rifleBulletsShot", Kind::Sum, 0, 41000, false},
    {kLb, "Weapons", "rifleKillRatio", "rifleKillRatio", "lb_rifleKillRatio", Kind::Ratio, 0, kIntMax, false, 9, 10},
    {kLb, "Weapons", "rocketKills", "rocketKills", "lb_rocketKills", Kind::Sum, 0, 400, false},
    {kLb, "Weapons", "rocketMissilesShot", "rocketMissilesShot", "lb_rocketMissilesShot", Kind::Sum, 0, 5100, false},
    {kLb, "Weapons", "rocketKillRatio", "rocketKillRatio", "lb_rocketKillRatio", Kind::Ratio, 0, kIntMax, false, 12, 13},
    {kLb, "Weapons", "machineGunsKills", "machineGunsKills", "lb_machineGunsKills", Kind::Sum, 0, 400, false},
    {kLb, "Weapons", "explosionGrenadesKills", "explosionGrenadesKills", "lb_explosionGrenadesKills", Kind::Sum, 0, 400, false},
    {kLb, "Weapons", "EMPGrenadesHits", "eMPGrenadesHits", "lb_eMPGrenadesHits", Kind::Sum, 0, 360000, false},

    {kLb, "Enemies", "criticalHits", "criticalHits", "lb_criticalHits", Kind::Sum, 0, 2100000, false},
    {kLb, "Enemies", "totalEnemiesKills", "totalEnemiesKills", "lb_totalEnemiesKills", Kind::Sum, 0, 400, false},
    {kLb, "Enemies", "groundEnemiesKills", "groundEnemiesKills", "lb_groundEnemiesKills", Kind::Sum, 0, 400, false},
    {kLb, "Enemies", "rangedEnemiesKills", "rangedEnemiesKills", "lb_rangedEnemiesKills", Kind::Sum, 0, 400, false},
    {kLb, "Enemies", "meshNetworkKills", "meshNetworkKills", "lb_meshNetworkKills", Kind::Sum, 0, 400, false},

    {kLb, "Abilities", "pushBackUses", "pushBackUses", "lb_pushBackUses", Kind::Sum, 0, 900, false},
    {kLb, "Abilities", "pushBackHits", "pushBackHits", "lb_pushBackHits", Kind::Sum, 0, 360000, false},
    {kLb, "Abilities", "EMPFieldUses", "eMPFieldUses", "lb_eMPFieldUses", Kind::Sum, 0, 900, false},
    {kLb, "Abilities", "EMPFieldHits", "eMPFieldHits", "lb_eMPFieldHits", Kind::Sum, 0, 360000, false},
    {kLb, "Abilities", "heavenlyStrikeUses", "heavenlyStrikeUses", "lb_heavenlyStrikeUses", Kind::Sum, 0, 900, false},
    {kLb, "Abilities", "heavenlyStrikeKills", "heavenlyStrikeKills", "lb_heavenlyStrikeKills", Kind::Sum, 0, 400, false},

    {kGs, "General", "currentStage", "currentStage", "gs_currentStage", Kind::Max, 0, 1000, false},
    {kGs, "General", "mostReplayedStage", "mostReplayedStage", "gs_mostReplayedStage", Kind::Latest, 0, 1000, false},
    {kGs, "General", "batteriesUsed", "batteriesUsed", "gs_batteriesUsed", Kind::Sum, 0, 1000, false},
    {kGs, "General", "courageSpent", "courageSpent", "gs_courageSpent", Kind::Sum, -1, 1, false},
    {kGs, "General", "courageRefillBoxesUsed", "courageRefillBoxesUsed", "gs_courageRefillBoxesUsed", Kind::Sum, 0, 100, false},
    {kGs, "General", "totalTokensEarned", "totalTokensEarned", "gs_totalTokensEarned", Kind::Sum, 0, 50000, false},
    {kGs, "General", "experienceSpentOnUpgrades", "experienceSpentOnUpgrades", "gs_experienceSpentOnUpgrades", Kind::Sum, 0, 1100000, false},
    {kGs, "General", "dailyBonusesAcquired", "dailyBonusesAcquired", "gs_dailyBonusesAcquired", Kind::Sum, 0, 5, false},
    {kGs, "General", "hourlyBonusesAcquired", "hourlyBonusesAcquired", "gs_hourlyBonusesAcquired", Kind::Sum, 0, 50, false},
    {kGs, "General", "meshNetworkPowerOnTime", "meshNetworkPowerOnTime", "gs_meshNetworkPowerOnTime", Kind::Sum, 0, 3600, true},
}};

}  // namespace

const std::array<Definition, LeaderboardStatistics::kCount>& LeaderboardStatistics::Definitions() {
  return kDefinitions;
}

// Copies each row's range into a separate array, so a caller can change the limits Parse applies
// without touching the table.
LeaderboardStatistics::Caps LeaderboardStatistics::DefaultCaps() {
  Caps caps;
  for (std::size_t i = 0; i < kCount; ++i) caps[i] = {kDefinitions[i].minPerRecord, kDefinitions[i].maxPerRecord};
  return caps;
}

// Two kinds of bad input are treated differently: a wrong shape (not JSON, a missing field, a
// non-number, a fraction where whole numbers are due) refuses the record with the first problem in
// table order, while a number outside its cap only becomes 0. With the default caps, 401 gunKills
// are stored as 0 and the other fields still count.
LeaderboardStatistics::Parsed LeaderboardStatistics::Parse(std::string_view text, const Caps& caps) {
  Parsed out;
  // The final false turns parse exceptions off; malformed text comes back as a discarded value,
  // which the next check catches.
  const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    out.error = "Leaderboards is not a JSON object";
    return out;
  }
  Values values{};
  for (std::size_t i = 0; i < kCount; ++i) {
    const Definition& d = kDefinitions[i];
    const std::string where = std::string(d.group) + "/" + d.section + "/" + d.inputKey;
    auto group = doc.find(d.group);
    if (group == doc.end() || !group->is_object()) {
      out.error = std::string("missing ") + d.group;
      return out;
    }
    auto section = group->find(d.section);
    if (section == group->end() || !section->is_object()) {
      out.error = std::string("missing ") + d.group + "/" + d.section;
      return out;
    }
    auto value = section->find(d.inputKey);
    if (value == section->end()) {
      out.error = "missing " + where;
      return out;
    }
    if (!value->is_number()) {
      out.error = where + " is not a number";
      return out;
    }
    const double v = value->get<double>();
    if (!std::isfinite(v)) {
      out.error = where + " is out of range";
      return out;
    }
    // Compares the value, not its spelling: 3.0 passes as whole and 3.5 does not.
    if (!d.fractional && v != std::floor(v)) {
      out.error = where + " is not a whole number";
      return out;
    }
    // The game sends its oldest record again and again until one is accepted, so refusing a
    // record for one unbelievable count would hold back every later stage for good. Such a
    // count (below its range, or beyond what any stage can hold) is dropped instead.
    values[i] = (v < caps[i].least || v > caps[i].most) ? 0.0 : v;
  }
  // Assigned only once every row has passed, so a refused text never hands over a half-read
  // record.
  out.values = values;
  return out;
}

// Examples: 1 kill in 8 shots is 12.5, shown as 13; 3 kills with 1 rocket give 300. Totals held to
// kTotalMax by Apply reach at most about 9 * 10^17 here, which still fits the 64-bit result.
int64_t LeaderboardStatistics::RatioPercent(double kills, double shots) {
  if (shots <= 0) {
    return 0;
  }
  // Rounded half up; kills may exceed shots (a rocket takes several), so no cap at 100.
  return static_cast<int64_t>(std::floor(kills * 100.0 / shots + 0.5));
}

// The negated test sends NaN to 0 along with zero and negative values. The minimum is taken before
// the cast, so the cast cannot overflow: 12.9 becomes 12 and 3000000000 becomes 2147483647.
int64_t LeaderboardStatistics::Shown(double value) {
  if (!(value > 0)) {
    return 0;
  }
  return static_cast<int64_t>(std::min(std::floor(value), kIntMax));
}

// The order of records matters. Latest keeps whichever came last, and a Sum stops at 0: starting
// from 0, +1 then -1 ends at 0, but -1 then +1 ends at 1. Applying the same record twice counts it
// twice.
void LeaderboardStatistics::Apply(const Values& record, Totals& totals) {
  for (std::size_t i = 0; i < kCount; ++i) {
    const Definition& d = kDefinitions[i];
    double& value = totals.value[i];
    double& best = totals.best[i];
    switch (d.kind) {
      case Kind::Sum:
        // Kept where a double still counts in ones and the database's 64-bit columns hold it.
        // A won stage takes back the lost stage and the courage its start booked.
        value = std::clamp(value + record[i], 0.0, kTotalMax);
        // For a Sum, best is the largest single record, not the highest total reached.
        best = std::max(best, record[i]);
        break;
      case Kind::Max:
        value = std::max(value, record[i]);
        best = std::max(best, record[i]);
        break;
      case Kind::Latest:
        // Overwrites even a higher earlier value; only best remembers that one.
        value = record[i];
        best = std::max(best, record[i]);
        break;
      // Worked out afresh from the summed kills and shots, not averaged over records, and the
      // posted ratio is not used. After 10 kills in 20 shots and then 30 in 30, the total is 40 in
      // 50, so value is 80, while best is 100 from the second record.
      case Kind::Ratio:
        // The kills and shots come earlier in the table, so their totals are already updated.
        value = static_cast<double>(RatioPercent(totals.value[d.ratioKills], totals.value[d.ratioShots]));
        if (record[d.ratioShots] > 0) {
          best = std::max(best, static_cast<double>(RatioPercent(record[d.ratioKills], record[d.ratioShots])));
        }
        break;
    }
  }
  totals.records += 1;
}

// Ordered JSON keeps keys as inserted, so both groups, their sections and the statistics appear in
// table order.
std::string LeaderboardStatistics::AnswerDocument(const Totals& totals, const Standing& standing) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  doc[kLb] = nlohmann::ordered_json::array();
  doc[kGs] = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < kCount; ++i) {
    const Definition& d = kDefinitions[i];
    nlohmann::ordered_json& sections = doc[d.group];
    // Only the last section is compared, which is enough while a section's rows are adjacent.
    // "General" occurs in both groups without mixing, since each group has its own array.
    if (sections.empty() || sections.back()["Name"] != d.section) {
      nlohmann::ordered_json section = nlohmann::ordered_json::object();
      section["Name"] = d.section;
      section["Values"] = nlohmann::ordered_json::array();
      sections.push_back(std::move(section));
    }
    nlohmann::ordered_json stat = nlohmann::ordered_json::object();
    stat["Name"] = d.outputName;
    stat["Value"] = Shown(totals.value[i]);
    stat["PlayerWorldPlace"] = Shown(standing.playerPlace[i]);
    // The same count of ranked players is repeated in every statistic.
    stat["TotalWorldPlace"] = Shown(static_cast<double>(standing.rankedPlayers));
    stat["BestResult"] = Shown(totals.best[i]);
    sections.back()["Values"].push_back(std::move(stat));
  }
  return doc.dump();
}

}  // namespace vexa::server
