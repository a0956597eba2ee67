// The campaign's findings, one row per stage played: how it went, what it paid, what was bought and
// how strong the player stood against it, with the running play and waiting time. Written as CSV,
// JSON and a short Markdown summary that names the walls and the flat stretches; every file is
// written whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vexa::app {

struct CampaignStageRow {
  int stage = 0;
  int tries = 0;
  std::string result;          // "won" or "lost" (every try lost)
  double stageSeconds = 0.0;   // game seconds of the last try, start to end of the battle
  float barrierHealth = 0.0f;  // left at the end of the last try
  float barrierHealthMax = 0.0f;
  int enemiesKilled = 0;       // last try
  int bossesKilled = 0;        // last try
  uint64_t experienceEarned = 0;  // every try, with the boosts and bonuses the game paid
  uint64_t tokensEarned = 0;
  int64_t batteriesEarned = 0;    // paid minus spent in battle
  int upgradesBought = 0;         // before the first try
  int perksUsed = 0;              // over all tries
  // The stage's numbers at the last try: the model's sustained damage a second of the best weapon and
  // the drone (the earlier measure's), and the largest wave's health and barrier damage a second.
  float playerDps = 0.0f;
  float waveHealth = 0.0f;
  float waveDps = 0.0f;
  // The bosses with their escort, and the earlier boss margin (the model's seconds the barrier stands
  // their whole attack over the seconds of fire they need); 0 without bosses.
  float bossWaveHealth = 0.0f;
  float bossMargin = 0.0f;
  // The power ratio (see CampaignPower): the wave ratio is offence + defence, the stage's ratio the
  // lower of it and the boss ratio; the earlier measure is kept as modelRatio for comparison.
  float offence = 0.0f;
  float defence = 0.0f;
  float powerRatio = 0.0f;
  float waveRatio = 0.0f;
  float bossRatio = 0.0f;
  float modelRatio = 0.0f;
  // What the battle showed (the last try): the damage a second the player delivered while there was
  // something to shoot, in the waves and in the boss fight, the mean seconds an enemy walks before it
  // can attack, the seconds of each phase with something on the field, and the barrier damage taken
  // in each phase.
  float deliveredDps = 0.0f;
  float bossDeliveredDps = 0.0f;
  float arrivalSeconds = 0.0f;
  float waveSeconds = 0.0f;
  float bossSeconds = 0.0f;
  float barrierDamageWaves = 0.0f;
  float barrierDamageBosses = 0.0f;
  // After the stage: the player's stage, level and purse.
  int playerStage = 0;
  int playerLevel = 0;
  uint64_t experience = 0;
  uint64_t tokens = 0;
  uint64_t batteries = 0;
  // Running totals of the simulated player's time: seconds spent playing (menus, loading and
  // battle) and seconds waited for courage.
  double playSecondsSoFar = 0.0;
  double waitSecondsSoFar = 0.0;
  double wallSeconds = 0.0;    // wall time this stage took to simulate
  double framesPerSecond = 0.0;  // frames simulated per second of wall time
};

// What the summary calls a wall and a flat stretch.
struct CampaignThresholds {
  float flatRatio = 3.0f;      // a power ratio above this means the stage hardly matters
  int flatLength = 10;         // this many such stages in a row, each won at the first try
  float tightRatio = 1.2f;     // below this a stage is named as tight
  float hardBossShare = 0.6f;  // a boss margin below this share of the median is a hard boss stage
};

struct CampaignRange {
  int first = 0;
  int last = 0;
};

class CampaignReport {
 public:
  // How the campaign was run, for the files' headers.
  int firstStage = 1;
  int lastStage = 1;
  int tries = 3;
  float skill = 0.7f;
  float aimSpread = 0.0f;
  float reaction = 0.0f;
  float tapRate = 0.0f;
  uint64_t seed = 1;
  double totalWallSeconds = 0.0;
  int64_t totalFrames = 0;
  std::string endNote;  // why the campaign stopped, when it stopped before the last stage
  std::vector<CampaignStageRow> rows;

  // Stages lost at every one of their tries (the campaign stops at the first).
  std::vector<int> Walls() const;
  // Runs of at least `flatLength` stages won at the first try with a power ratio above `flatRatio`.
  std::vector<CampaignRange> FlatStretches(const CampaignThresholds& t = {}) const;
  // The boss margin models every boss attacking at once, so only its shape counts: the boss stages
  // whose margin is below `hardBossShare` of the median boss stage's.
  std::vector<int> HardBossStages(const CampaignThresholds& t = {}) const;
  float MedianBossMargin() const;
  // Stages whose power ratio fell below `tightRatio`.
  std::vector<int> TightStages(const CampaignThresholds& t = {}) const;
  int StagesLost() const;  // stages with at least one lost try

  std::string Csv() const;
  std::string Json() const;
  std::string Summary(const CampaignThresholds& t = {}) const;
  // campaign.csv, campaign.json and summary.md in `dir` (created when missing).
  bool Write(const std::filesystem::path& dir, std::string* error) const;
};

}  // namespace vexa::app
