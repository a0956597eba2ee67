// How strong the player stood against a stage: the power ratio, the seconds the stage gives the player
// before the barrier falls over the seconds of fire it needs, with the player's damage a second as
// delivered in the battle. It is read in two steps: the stage's own numbers at its start in the Level
// scene (the barrier's health, the spawner's wave plan, the enemy data of the stage), then the battle
// as measured (CampaignMeter) once it is over. Above 1 the player outpaces the stage; below 1 the
// barrier is in real danger.
#pragma once

#include <optional>

#include "app/campaign_meter.h"

namespace vexa::app {

struct CampaignPower {
  // The earlier model of a player, kept for comparison: the gun fires as fast as a player taps, the
  // drone's magazine is spread over a stage of this length, a wave walks this long, misses and
  // overkill cost this share, and the barrier should stand a whole wave this long.
  static constexpr float kGunTapsPerSecond = 3.0f;
  static constexpr float kStageSeconds = 90.0f;
  static constexpr float kWalkSeconds = 10.0f;
  static constexpr float kWaste = 1.3f;
  static constexpr float kHoldSeconds = 30.0f;
  // A boss fight the barrier took nothing in reads as this (nothing of the bosses reached it).
  static constexpr float kUntouchedBossRatio = 10.0f;

  // From the stage's numbers at its start.
  float playerDps = 0.0f;       // the model: the best weapon's sustained damage a second, plus the drone
  float barrierHealth = 0.0f;
  float waveHealth = 0.0f;      // the largest wave's health
  float waveDps = 0.0f;         // its barrier damage a second when all of it attacks
  float stageHealth = 0.0f;     // every unit of every wave (the boss escort apart)
  float scheduleSeconds = 0.0f; // the waves' schedule: their count times their interval
  float modelRatio = 0.0f;      // the earlier measure: sqrt of the model's offence and defence margins

  // On a boss stage: the bosses with their escort (health as the battle grew them) and their barrier
  // damage a second when all attack (each shot at its rate); the earlier boss margin. 0 elsewhere.
  float bossWaveHealth = 0.0f;
  float bossWaveDps = 0.0f;
  float bossMargin = 0.0f;

  // From the battle.
  float deliveredDps = 0.0f;      // damage a second delivered in the waves while there was something to shoot
  float bossDeliveredDps = 0.0f;  // the same in the boss fight
  float arrivalSeconds = 0.0f;    // mean walk of an enemy to where it attacks
  float bossBarrierDps = 0.0f;    // the barrier damage a second taken in the boss fight
  // The waves: offence = schedule / fire time (1: the player just keeps up with the waves), defence
  // = seconds the barrier stands the largest wave / fire time; the wave ratio is their sum.
  float offence = 0.0f;
  float defence = 0.0f;
  float waveRatio = 0.0f;
  // The boss fight: seconds the barrier stands the fight's measured damage a second over the fire
  // time the bosses and escort need; kUntouchedBossRatio when the barrier took nothing.
  float bossRatio = 0.0f;
  // The stage's: the wave ratio, or the boss ratio where it is lower.
  float ratio = 0.0f;

  // Nothing before the stage's plan and barrier exist (no Level scene, or too early in it).
  static std::optional<CampaignPower> Measure();
  // On a boss stage the bosses (their health and barrier damage a second, read from them in the
  // battle, where they have grown with the stage) and the escort that comes with them. Needs the
  // Level scene.
  void AddBossWave(float bossHealth, float bossDps);
  // The battle as it went: the ratios from what the player delivered.
  void Settle(const CampaignMeter& meter);
};

}  // namespace vexa::app
