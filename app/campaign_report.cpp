#include "app/campaign_report.h"

#include <algorithm>
#include <cmath>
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

double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

std::string Duration(double seconds) {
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

}  // namespace

std::vector<int> CampaignReport::Walls() const {
  std::vector<int> walls;
  for (const CampaignStageRow& row : rows)
    if (row.result != "won") walls.push_back(row.stage);
  return walls;
}

std::vector<CampaignRange> CampaignReport::FlatStretches(const CampaignThresholds& t) const {
  std::vector<CampaignRange> stretches;
  int runStart = -1;
  int runLength = 0;
  auto close = [&](int lastStage) {
    if (runLength >= t.flatLength) stretches.push_back({runStart, lastStage});
    runStart = -1;
    runLength = 0;
  };
  int previous = 0;
  for (const CampaignStageRow& row : rows) {
    const bool flat = row.result == "won" && row.tries == 1 && row.powerRatio > t.flatRatio;
    if (!flat) {
      close(previous);
    } else {
      if (runStart < 0) runStart = row.stage;
      ++runLength;
    }
    previous = row.stage;
  }
  close(previous);
  return stretches;
}

std::vector<int> CampaignReport::TightStages(const CampaignThresholds& t) const {
  std::vector<int> tight;
  for (const CampaignStageRow& row : rows)
    if (row.powerRatio < t.tightRatio) tight.push_back(row.stage);
  return tight;
}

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
  const float limit = t.hardBossShare * MedianBossMargin();
  for (const CampaignStageRow& row : rows)
    if (row.bossWaveHealth > 0.0f && row.bossMargin < limit) hard.push_back(row.stage);
  return hard;
}

int CampaignReport::StagesLost() const {
  int lost = 0;
  for (const CampaignStageRow& row : rows)
    if (row.result != "won" || row.tries > 1) ++lost;
  return lost;
}

std::string CampaignReport::Csv() const {
  std::ostringstream out;
  out << "stage,tries,result,stage_seconds,barrier_health,barrier_health_max,enemies_killed,bosses_killed,"
         "experience_earned,tokens_earned,batteries_earned,upgrades_bought,perks_used,player_dps,wave_health,"
         "wave_dps,boss_wave_health,boss_margin,offence,defence,power_ratio,player_stage,player_level,experience,tokens,batteries,"
         "play_seconds_so_far,wait_seconds_so_far,wall_seconds,frames_per_second,delivered_dps,boss_delivered_dps,"
         "arrival_seconds,wave_seconds,boss_seconds,barrier_damage_waves,barrier_damage_bosses,wave_ratio,boss_ratio,model_ratio\n";
  for (const CampaignStageRow& r : rows) {
    out << r.stage << ',' << r.tries << ',' << r.result << ',' << Fixed(r.stageSeconds, 2) << ','
        << Fixed(r.barrierHealth, 1) << ',' << Fixed(r.barrierHealthMax, 1) << ',' << r.enemiesKilled << ','
        << r.bossesKilled << ',' << r.experienceEarned << ',' << r.tokensEarned << ',' << r.batteriesEarned << ','
        << r.upgradesBought << ',' << r.perksUsed << ',' << Fixed(r.playerDps, 2) << ',' << Fixed(r.waveHealth, 1)
        << ',' << Fixed(r.waveDps, 2) << ',' << Fixed(r.bossWaveHealth, 1) << ',' << Fixed(r.bossMargin, 3) << ','
        << Fixed(r.offence, 3) << ','
        << Fixed(r.defence, 3) << ',' << Fixed(r.powerRatio, 3) << ',' << r.playerStage << ',' << r.playerLevel << ',' << r.experience << ','
        << r.tokens << ',' << r.batteries << ',' << Fixed(r.playSecondsSoFar, 1) << ','
        << Fixed(r.waitSecondsSoFar, 1) << ',' << Fixed(r.wallSeconds, 4) << ',' << Fixed(r.framesPerSecond, 0)
        << ',' << Fixed(r.deliveredDps, 2) << ',' << Fixed(r.bossDeliveredDps, 2) << ',' << Fixed(r.arrivalSeconds, 2)
        << ',' << Fixed(r.waveSeconds, 1) << ',' << Fixed(r.bossSeconds, 1) << ',' << Fixed(r.barrierDamageWaves, 1)
        << ',' << Fixed(r.barrierDamageBosses, 1) << ',' << Fixed(r.waveRatio, 3) << ',' << Fixed(r.bossRatio, 3) << ',' << Fixed(r.modelRatio, 3) << '\n';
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
    s["stage"] = r.stage;
    s["tries"] = r.tries;
    s["result"] = r.result;
    s["stageSeconds"] = Finite(r.stageSeconds);
    s["barrierHealth"] = Finite(r.barrierHealth);
    s["barrierHealthMax"] = Finite(r.barrierHealthMax);
    s["enemiesKilled"] = r.enemiesKilled;
    s["bossesKilled"] = r.bossesKilled;
    s["experienceEarned"] = r.experienceEarned;
    s["tokensEarned"] = r.tokensEarned;
    s["batteriesEarned"] = r.batteriesEarned;
    s["upgradesBought"] = r.upgradesBought;
    s["perksUsed"] = r.perksUsed;
    s["playerDps"] = Finite(r.playerDps);
    s["waveHealth"] = Finite(r.waveHealth);
    s["waveDps"] = Finite(r.waveDps);
    s["bossWaveHealth"] = Finite(r.bossWaveHealth);
    s["bossMargin"] = Finite(r.bossMargin);
    s["offence"] = Finite(r.offence);
    s["defence"] = Finite(r.defence);
    s["powerRatio"] = Finite(r.powerRatio);
    s["playerStage"] = r.playerStage;
    s["playerLevel"] = r.playerLevel;
    s["experience"] = r.experience;
    s["tokens"] = r.tokens;
    s["batteries"] = r.batteries;
    s["playSecondsSoFar"] = Finite(r.playSecondsSoFar);
    s["waitSecondsSoFar"] = Finite(r.waitSecondsSoFar);
    s["wallSeconds"] = Finite(r.wallSeconds);
    s["framesPerSecond"] = Finite(r.framesPerSecond);
    s["deliveredDps"] = Finite(r.deliveredDps);
    s["bossDeliveredDps"] = Finite(r.bossDeliveredDps);
    s["arrivalSeconds"] = Finite(r.arrivalSeconds);
    s["waveSeconds"] = Finite(r.waveSeconds);
    s["bossSeconds"] = Finite(r.bossSeconds);
    s["barrierDamageWaves"] = Finite(r.barrierDamageWaves);
    s["barrierDamageBosses"] = Finite(r.barrierDamageBosses);
    s["waveRatio"] = Finite(r.waveRatio);
    s["bossRatio"] = Finite(r.bossRatio);
    s["modelRatio"] = Finite(r.modelRatio);
    stages.push_back(std::move(s));
  }
  doc["stages"] = std::move(stages);
  return doc.dump(1) + "\n";
}

std::string CampaignReport::Summary(const CampaignThresholds& t) const {
  std::ostringstream out;
  out << "# Campaign, stages " << firstStage << "-" << lastStage << "\n\n";
  out << "Skill " << Fixed(skill, 2) << ", seed " << seed << ", up to " << tries << " tries a stage";
  if (aimSpread > 0.0f || reaction > 0.0f || tapRate > 0.0f) {
    out << "; aim spread " << Fixed(aimSpread, 0) << " px, reaction " << Fixed(reaction, 2) << " s, "
        << (tapRate > 0.0f ? Fixed(tapRate, 1) + " taps a second" : std::string("no tap cap"));
  } else {
    out << "; perfect aim";
  }
  out << ".\n\n";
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
  const double fps = totalWallSeconds > 0.0 ? static_cast<double>(totalFrames) / totalWallSeconds : 0.0;
  out << "- Wall time: " << Fixed(totalWallSeconds, 1) << " s for " << totalFrames << " frames (" << Fixed(fps, 0)
      << " frames a second)\n\n";
  out << "| Stage | Tries | Result | Stage s | Barrier left | Power ratio | Offence | Defence | Boss ratio | "
         "Delivered DPS | Upgrades |\n";
  out << "|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const CampaignStageRow& r : rows) {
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
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  return host::WriteFileAtomic(dir / "campaign.csv", Csv(), error) &&
         host::WriteFileAtomic(dir / "campaign.json", Json(), error) &&
         host::WriteFileAtomic(dir / "summary.md", Summary(), error);
}

}  // namespace vexa::app
