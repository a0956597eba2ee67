/*
 * Turns the stage rows into findings and then into text. One static column table drives both the
 * CSV and the JSON, so a field added there reaches both under matching names and in the same
 * order. The queries over the rows (walls, flat runs, tight and hard boss stages) are worked out
 * afresh on each call and keep no state; Summary runs them with the caller's thresholds, and Json
 * stores the walls. Write renders the three texts from the same rows and hands them to the atomic
 * file writer. Rows must be in playing order, since the runs and the closing totals read them in
 * sequence.
 */
#include "app/campaign_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <iomanip>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "host/files.h"

namespace vexa::app {
namespace {

// Fixed decimals keep the CSV short and the same from run to run; NaN or infinity never reach a
// file (a wave with no damage has no defence figure).
std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  std::ostringstream out;
  out << std::fixed << std::setprecision(decimals) << value;
  return out.str();
}

// For numbers that go on as numbers: the JSON library would write NaN or infinity as null, and
// Duration must not round one to an integer.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

std::string Duration(double seconds) {
  // Rounding comes before the split, so the seconds can't read 60: 59.6 becomes 60 and prints as
  // "1 min 0 s", and 3725.4 prints as "1 h 2 min 5 s".
  const auto total = static_cast<int64_t>(std::llround(Finite(seconds)));
  std::ostringstream out;
  if (total >= 3600) out << total / 3600 << " h ";
  out << (total % 3600) / 60 << " min " << total % 60 << " s";
  return out.str();
}

std::string StageList(const std::vector<int>& stages) {
  if (stages.empty()) return "none";
  std::string text;
  for (size_t i = 0; i < stages.size(); ++i) text += (i ? ", " : "") + std::to_string(stages[i]);
  return text;
}

// One stage row's fields in the order both files list them: the CSV's snake_case name, the JSON's
// camelCase one made from it, and the value (real numbers made finite; the CSV writes them with the
// column's decimals, the JSON as they are).
struct StageColumn {
  StageColumn(const char* csvName, int realDecimals, std::function<nlohmann::ordered_json(const CampaignStageRow&)> read)
      : name(csvName), jsonName(CamelCase(csvName)), decimals(realDecimals), value(std::move(read)) {}

  // Drops each underscore and raises the letter after it: "boss_wave_health" becomes
  // "bossWaveHealth".
  static std::string CamelCase(const std::string& snake) {
    std::string camel;
    bool upper = false;
    for (const char c : snake) {
      if (c == '_') {
        upper = true;
        continue;
      }
      // The cast to unsigned char is needed because toupper is undefined for a negative char.
      camel += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
    return camel;
  }

  std::string name;
  std::string jsonName;
  int decimals;
  // Returns a JSON value rather than text, so that Csv can pick the format by the type the value
  // holds.
  std::function<nlohmann::ordered_json(const CampaignStageRow&)> value;
};

// A count or a text, written as it is.
template <class T>
StageColumn Plain(const char* name, T CampaignStageRow::*field) {
  // The 0 decimals go unused for counts and texts; a real field listed through here would lose its
  // fraction in the CSV.
  return {name, 0, [field](const CampaignStageRow& r) { return nlohmann::ordered_json(r.*field); }};
}

// A real number: NaN or infinity never reach a file.
template <class T>
StageColumn Real(const char* name, T CampaignStageRow::*field, int decimals) {
  return {name, decimals, [field](const CampaignStageRow& r) { return nlohmann::ordered_json(Finite(r.*field)); }};
}

const std::vector<StageColumn>& StageColumns() {
  using R = CampaignStageRow;
  // Built once, on the first call. The order of the entries is the order of the CSV columns and,
  // as ordered_json keeps insertion order, of the JSON keys.
  static const std::vector<StageColumn> columns = {
      Plain("stage", &R::stage),
      Plain("tries", &R::tries),
      Plain("result", &R::result),
      Real("stage_seconds", &R::stageSeconds, 2),
      Real("barrier_health", &R::barrierHealth, 1),
      Real("barrier_health_max", &R::barrierHealthMax, 1),
      Plain("enemies_killed", &R::enemiesKilled),
      Plain("bosses_killed", &R::bossesKilled),
      Plain("experience_earned", &R::experienceEarned),
      Plain("tokens_earned", &R::tokensEarned),
      Plain("batteries_earned", &R::batteriesEarned),
      Plain("upgrades_bought", &R::upgradesBought),
      Plain("perks_used", &R::perksUsed),
      Real("player_dps", &R::playerDps, 2),
      Real("wave_health", &R::waveHealth, 1),
      Real("wave_dps", &R::waveDps, 2),
      Real("boss_wave_health", &R::bossWaveHealth, 1),
      Real("boss_margin", &R::bossMargin, 3),
      Real("offence", &R::offence, 3),
      Real("defence", &R::defence, 3),
      Real("power_ratio", &R::powerRatio, 3),
      Plain("player_stage", &R::playerStage),
      Plain("player_level", &R::playerLevel),
      Plain("experience", &R::experience),
      Plain("tokens", &R::tokens),
      Plain("batteries", &R::batteries),
      Real("play_seconds_so_far", &R::playSecondsSoFar, 1),
      Real("wait_seconds_so_far", &R::waitSecondsSoFar, 1),
      Real("wall_seconds", &R::wallSeconds, 4),
      Real("frames_per_second", &R::framesPerSecond, 0),
      Real("delivered_dps", &R::deliveredDps, 2),
      Real("boss_delivered_dps", &R::bossDeliveredDps, 2),
      Real("arrival_seconds", &R::arrivalSeconds, 2),
      Real("wave_seconds", &R::waveSeconds, 1),
      Real("boss_seconds", &R::bossSeconds, 1),
      Real("barrier_damage_waves", &R::barrierDamageWaves, 1),
      Real("barrier_damage_bosses", &R::barrierDamageBosses, 1),
      Real("wave_ratio", &R::waveRatio, 3),
      Real("boss_ratio", &R::bossRatio, 3),
      Real("model_ratio", &R::modelRatio, 3),
  };
  return columns;
}

}  // namespace

// Tests for anything but the exact text "won", so a row still holding its default empty result is
// listed too.
std::vector<int> CampaignReport::Walls() const {
  std::vector<int> walls;
  for (const CampaignStageRow& row : rows)
    if (row.result != "won") walls.push_back(row.stage);
  return walls;
}

// One pass that holds at most one open run; runStart is -1 while none is open. Neighbouring rows
// make a run, whatever their stage numbers. With flatLength 10, flat rows for stages 4 to 15 give
// the range 4-15, while nine in a row give nothing.
std::vector<CampaignRange> CampaignReport::FlatStretches(const CampaignThresholds& t) const {
  std::vector<CampaignRange> stretches;
  int runStart = -1;
  int runLength = 0;
  auto close = [&](int lastStage) {
    // Relies on a flatLength of at least 1: closing with no run open then has a length of 0 and
    // adds nothing.
    if (runLength >= t.flatLength) stretches.push_back({runStart, lastStage});
    runStart = -1;
    runLength = 0;
  };
  int previous = 0;
  for (const CampaignStageRow& row : rows) {
    const bool flat = row.result == "won" && row.tries == 1 && row.powerRatio > t.flatRatio;
    if (!flat) {
      // The run ended on the row before this one, so that row's stage is the last of the range.
      close(previous);
    } else {
      if (runStart < 0) runStart = row.stage;
      ++runLength;
    }
    previous = row.stage;
  }
  // A run that reaches the final row has no later row to end it and would be lost without this.
  close(previous);
  return stretches;
}

// Lost rows count as well as won ones, so a wall can also be listed as tight.
std::vector<int> CampaignReport::TightStages(const CampaignThresholds& t) const {
  std::vector<int> tight;
  for (const CampaignStageRow& row : rows)
    if (row.powerRatio < t.tightRatio) tight.push_back(row.stage);
  return tight;
}

// Boss rows are picked by their health, not their margin, since a margin of 0 can be a real
// reading. An even count averages the middle two: 0.8, 1.0, 1.4 and 2.0 give 1.2.
float CampaignReport::MedianBossMargin() const {
  std::vector<float> margins;
  for (const CampaignStageRow& row : rows)
    if (row.bossWaveHealth > 0.0f) margins.push_back(row.bossMargin);
  if (margins.empty()) return 0.0f;
  std::sort(margins.begin(), margins.end());
  const size_t n = margins.size();
  return n % 2 == 1 ? margins[n / 2] : 0.5f * (margins[n / 2 - 1] + margins[n / 2]);
}

std::vector<int> CampaignReport::HardBossStages(const CampaignThresholds& t) const {
  std::vector<int> hard;
  // A median of 1.5 with the default share of 0.6 puts the limit at 0.9, and a margin must be
  // below it to count. With no boss rows the median is 0 and the loop adds nothing.
  const float limit = t.hardBossShare * MedianBossMargin();
  for (const CampaignStageRow& row : rows)
    if (row.bossWaveHealth > 0.0f && row.bossMargin < limit) hard.push_back(row.stage);
  return hard;
}

// Counts stages won on a later try along with the walls, so it is never below the number of walls.
int CampaignReport::StagesLost() const {
  int lost = 0;
  for (const CampaignStageRow& row : rows)
    if (row.result != "won" || row.tries > 1) ++lost;
  return lost;
}

std::string CampaignReport::Csv() const {
  std::ostringstream out;
  const std::vector<StageColumn>& columns = StageColumns();
  for (size_t i = 0; i < columns.size(); ++i) out << (i ? "," : "") << columns[i].name;
  out << '\n';
  for (const CampaignStageRow& r : rows) {
    for (size_t i = 0; i < columns.size(); ++i) {
      const nlohmann::ordered_json value = columns[i].value(r);
      out << (i ? "," : "");
      // Text is taken out with get because dump would wrap it in JSON quotes. Integers fall
      // through to dump, which keeps all their digits; passing a 64-bit count through a double
      // could round it above 2^53.
      if (value.is_string())
        out << value.get<std::string>();
      else if (value.is_number_float())
        out << Fixed(value.get<double>(), columns[i].decimals);
      else
        out << value.dump();
    }
    out << '\n';
  }
  return out.str();
}

std::string CampaignReport::Json() const {
  nlohmann::ordered_json doc;
  doc["firstStage"] = firstStage;
  doc["lastStage"] = lastStage;
  doc["tries"] = tries;
  doc["skill"] = Finite(skill);
  doc["aimSpread"] = Finite(aimSpread);
  doc["reaction"] = Finite(reaction);
  doc["tapRate"] = Finite(tapRate);
  doc["seed"] = seed;
  doc["totalWallSeconds"] = Finite(totalWallSeconds);
  doc["totalFrames"] = totalFrames;
  doc["endNote"] = endNote;
  doc["walls"] = Walls();
  nlohmann::ordered_json stages = nlohmann::ordered_json::array();
  for (const CampaignStageRow& r : rows) {
    nlohmann::ordered_json s;
    for (const StageColumn& column : StageColumns()) s[column.jsonName] = column.value(r);
    stages.push_back(std::move(s));
  }
  doc["stages"] = std::move(stages);
  // Indents by one space a level. Floats appear here widened to double and unrounded, so a skill
  // of 0.7 shows as roughly 0.69999999.
  return doc.dump(1) + "\n";
}

// The thresholds go into both the wording and the queries, so each printed limit is the one its
// list was made with.
std::string CampaignReport::Summary(const CampaignThresholds& t) const {
  std::ostringstream out;
  out << "# Campaign, stages " << firstStage << "-" << lastStage << "\n\n";
  out << "Skill " << Fixed(skill, 2) << ", seed " << seed << ", up to " << tries << " tries a stage";
  // One setting above 0 is enough to print all three; a tapRate of 0 then reads as "no tap cap".
  if (aimSpread > 0.0f || reaction > 0.0f || tapRate > 0.0f) {
    out << "; aim spread " << Fixed(aimSpread, 0) << " px, reaction " << Fixed(reaction, 2) << " s, "
        << (tapRate > 0.0f ? Fixed(tapRate, 1) + " taps a second" : std::string("no tap cap"));
  } else {
    out << "; perfect aim";
  }
  out << ".\n\n";
  // The play and wait times are running totals, so the last row alone stands for the whole
  // campaign. Null when there are no rows, which leaves out the closing lines.
  const CampaignStageRow* last = rows.empty() ? nullptr : &rows.back();
  int won = 0;
  for (const CampaignStageRow& r : rows) won += r.result == "won" ? 1 : 0;
  out << "- Stages played: " << rows.size() << ", won: " << won << ", lost at least once: " << StagesLost() << "\n";
  if (!endNote.empty()) out << "- Stopped: " << endNote << "\n";
  out << "- Walls (lost at every try): " << StageList(Walls()) << "\n";
  std::vector<CampaignRange> flat = FlatStretches(t);
  out << "- Flat stretches (" << t.flatLength << " or more stages in a row won at the first try with a power ratio above "
      << Fixed(t.flatRatio, 1) << "): ";
  if (flat.empty()) out << "none";
  for (size_t i = 0; i < flat.size(); ++i) out << (i ? ", " : "") << flat[i].first << "-" << flat[i].last;
  out << "\n";
  int untouched = 0;
  for (const CampaignStageRow& r : rows) untouched += r.result == "won" && r.barrierHealth >= r.barrierHealthMax ? 1 : 0;
  out << "- Won with the barrier untouched: " << untouched << " of " << rows.size() << " stages\n";
  out << "- Hard boss stages (boss margin below " << Fixed(t.hardBossShare, 1) << " of the median boss stage's, "
      << Fixed(MedianBossMargin(), 2) << "): " << StageList(HardBossStages(t)) << "\n";
  // Guards both the front() call and the division for the mean, neither of which works on an empty
  // list.
  if (!rows.empty()) {
    float low = rows.front().powerRatio;
    float high = low;
    double sum = 0.0;
    int above = 0;
    for (const CampaignStageRow& r : rows) {
      low = std::min(low, r.powerRatio);
      high = std::max(high, r.powerRatio);
      sum += r.powerRatio;
      above += r.powerRatio > t.flatRatio ? 1 : 0;
    }
    out << "- Power ratio: " << Fixed(low, 2) << "-" << Fixed(high, 2) << " (mean "
        << Fixed(sum / static_cast<double>(rows.size()), 2) << "), above " << Fixed(t.flatRatio, 1) << " on " << above
        << " stages\n";
  }
  out << "- Tight stages (power ratio below " << Fixed(t.tightRatio, 1) << "): " << StageList(TightStages(t)) << "\n";
  if (last != nullptr) {
    out << "- Simulated play time: " << Duration(last->playSecondsSoFar) << ", waiting for courage: "
        << Duration(last->waitSecondsSoFar) << "\n";
    out << "- At the end: stage " << last->playerStage << ", level " << last->playerLevel << ", " << last->experience
        << " experience, " << last->tokens << " tokens, " << last->batteries << " batteries\n";
  }
  // Reads 0 when no wall time was recorded instead of dividing by zero; 12000 frames in 8 s give
  // 1500.
  const double fps = totalWallSeconds > 0.0 ? static_cast<double>(totalFrames) / totalWallSeconds : 0.0;
  out << "- Wall time: " << Fixed(totalWallSeconds, 1) << " s for " << totalFrames << " frames (" << Fixed(fps, 0)
      << " frames a second)\n\n";
  out << "| Stage | Tries | Result | Stage s | Barrier left | Power ratio | Offence | Defence | Boss ratio | "
         "Delivered DPS | Upgrades |\n";
  out << "|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const CampaignStageRow& r : rows) {
    // The boss ratio prints "-" on a stage without bosses, because a 0 there would look like a
    // measured ratio.
    out << "| " << r.stage << " | " << r.tries << " | " << r.result << " | " << Fixed(r.stageSeconds, 1) << " | "
        << Fixed(r.barrierHealth, 0) << " / " << Fixed(r.barrierHealthMax, 0) << " | " << Fixed(r.powerRatio, 2)
        << " | " << Fixed(r.offence, 2) << " | " << Fixed(r.defence, 2) << " | "
        << (r.bossWaveHealth > 0.0f ? Fixed(r.bossRatio, 2) : std::string("-")) << " | " << Fixed(r.deliveredDps, 0)
        << " | " << r.upgradesBought << " |\n";
  }
  return out.str();
}

bool CampaignReport::Write(const std::filesystem::path& dir, std::string* error) const {
  std::error_code ec;
  // The error code decides, not the return value, which is also false when the directory already
  // exists.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  // Stops at the first file that fails. Files replaced before it stay replaced, so after a failure
  // the directory can hold a new CSV beside an older JSON or summary. The summary uses the default
  // thresholds.
  return host::WriteFileAtomic(dir / "campaign.csv", Csv(), error) &&
         host::WriteFileAtomic(dir / "campaign.json", Json(), error) &&
         host::WriteFileAtomic(dir / "summary.md", Summary(), error);
}

}  // namespace vexa::app
