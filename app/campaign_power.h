// How strong the player stands against a stage, read at its start in the Level scene from the game's
// own numbers (the upgrade levels and perks in force, the barrier's health, the spawner's wave plan and
// the enemy data of the stage). Two margins, each 1 when the player is just strong enough: the
// offence kills the largest wave in the time it walks up, and the defence is the barrier outlasting
// that wave's full attack; the power ratio is their geometric mean.
#pragma once

#include <optional>

namespace vexa::app {

struct CampaignPower {
  // Seconds a wave walks before it reaches the barrier, and the share of damage lost to misses,
  // overkill and shots at the wrong target: the balance notes use the same two figures.
  static constexpr float kWalkSeconds = 10.0f;
  static constexpr float kWaste = 1.3f;
  // How long the barrier should stand a whole wave hitting it, so that a wave that got through
  // can still be cleaned up.
  static constexpr float kHoldSeconds = 30.0f;
  // The gun fires as fast as the player taps.
  static constexpr float kGunTapsPerSecond = 3.0f;
  // The drone's magazine spread over a stage of this length.
  static constexpr float kStageSeconds = 90.0f;

  float playerDps = 0.0f;    // the best weapon's sustained damage a second, plus the drone
  float barrierHealth = 0.0f;
  float waveHealth = 0.0f;   // the largest wave's health
  float waveDps = 0.0f;      // its barrier damage a second when all of it attacks
  float offence = 0.0f;      // playerDps / (kWaste * waveHealth / kWalkSeconds)
  float defence = 0.0f;      // (barrierHealth / waveDps) / kHoldSeconds
  float ratio = 0.0f;        // sqrt(offence * defence)

  // On a boss stage: the bosses and their escort, their barrier damage a second, and the boss
  // margin, the seconds the barrier stands their whole attack over the seconds of fire they need
  // (kWaste x health / playerDps). 0 on other stages.
  float bossWaveHealth = 0.0f;
  float bossWaveDps = 0.0f;
  float bossMargin = 0.0f;

  // Nothing before the stage's plan and barrier exist (no Level scene, or too early in it).
  static std::optional<CampaignPower> Measure();
  // On a boss stage the bosses (their health and barrier damage a second, read from them in the
  // battle, where they have grown with the stage) and the escort that comes with them. Bosses are
  // fought for far longer than a wave walks, so they get a margin of their own rather than
  // entering the offence. Needs the Level scene.
  void AddBossWave(float bossHealth, float bossDps);
};

}  // namespace vexa::app
