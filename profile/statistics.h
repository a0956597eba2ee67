// The record of one stage's statistics: the leaderboard counts and the player's general counts.
// The records are plain data kept inside the profile file; `Serialize` gives the exact compact text the
// backend receives, and `VisitFields` walks every field in declaration order for the save and the tools.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

// Each record lists its fields once, in declaration order, through VisitFields(visitor): the visitor is
// called as visitor("fieldName", field) for every field, nested records included as records. The save
// file mapping and the profile tool walk the records this way, so a field added here reaches both.

struct GeneralLeaderbordStats {
  static constexpr std::string_view kTypeName = "VEXA.GeneralLeaderbordStats";
  int32_t currentStage = 0;
  int32_t stagesLost = 0;
  int32_t barrierDamageSustained = 0;
  uint64_t experienceEarned = 0;
  uint64_t tokensMined = 0;
  int32_t hourlyBonusesAcquired = 0;

  template <class Self, class V>
  static void Visit(Self& s, V&& v) {
    v("currentStage", s.currentStage);
    v("stagesLost", s.stagesLost);
    v("barrierDamageSustained", s.barrierDamageSustained);
    v("experienceEarned", s.experienceEarned);
    v("tokensMined", s.tokensMined);
    v("hourlyBonusesAcquired", s.hourlyBonusesAcquired);
  }
  template <class V> void VisitFields(V&& v) { Visit(*this, v); }
  template <class V> void VisitFields(V&& v) const { Visit(*this, v); }
  bool operator==(const GeneralLeaderbordStats&) const = default;
};

struct EnemiesLeaderbordStats {
  static constexpr std::string_view kTypeName = "VEXA.EnemiesLeaderbordStats";
  int32_t totalEnemiesKills = 0;
  int32_t criticalHits = 0;
  int32_t groundEnemiesKills = 0;
  int32_t rangedEnemiesKills = 0;
  int32_t meshNetworkKills = 0;

  template <class Self, class V>
  static void Visit(Self& s, V&& v) {
    v("totalEnemiesKills", s.totalEnemiesKills);
    v("criticalHits", s.criticalHits);
    v("groundEnemiesKills", s.groundEnemiesKills);
    v("rangedEnemiesKills", s.rangedEnemiesKills);
    v("meshNetworkKills", s.meshNetworkKills);
  }
  template <class V> void VisitFields(V&& v) { Visit(*this, v); }
  template <class V> void VisitFields(V&& v) const { Visit(*this, v); }
  bool operator==(const EnemiesLeaderbordStats&) const = default;
};

struct WeaponsLeaderbordStats {
  static constexpr std::string_view kTypeName = "VEXA.WeaponsLeaderbordStats";
  int32_t gunKills = 0;
  int32_t gunBulletsShot = 0;
  int32_t gunKillRatio = 0;  // the ratios stay 0 here: the leaderboard screen derives them from kills and shots
  int32_t rifleKills = 0;
  int32_t rifleBulletsShot = 0;
  int32_t rifleKillRatio = 0;
  int32_t rocketKills = 0;
  int32_t rocketMissilesShot = 0;
  int32_t rocketKillRatio = 0;
  int32_t machineGunsKills = 0;
  int32_t explosionGrenadesKills = 0;
  int32_t EMPGrenadesHits = 0;

  template <class Self, class V>
  static void Visit(Self& s, V&& v) {
    v("gunKills", s.gunKills);
    v("gunBulletsShot", s.gunBulletsShot);
    v("gunKillRatio", s.gunKillRatio);
    v("rifleKills", s.rifleKills);
    v("rifleBulletsShot", s.rifleBulletsShot);
    v("rifleKillRatio", s.rifleKillRatio);
    v("rocketKills", s.rocketKills);
    v("rocketMissilesShot", s.rocketMissilesShot);
    v("rocketKillRatio", s.rocketKillRatio);
    v("machineGunsKills", s.machineGunsKills);
    v("explosionGrenadesKills", s.explosionGrenadesKills);
    v("EMPGrenadesHits", s.EMPGrenadesHits);
  }
  template <class V> void VisitFields(V&& v) { Visit(*this, v); }
  template <class V> void VisitFields(V&& v) const { Visit(*this, v); }
  bool operator==(const WeaponsLeaderbordStats&) const = default;
};

struct AbilitesLeaderbordStats {
  static constexpr std::string_view kTypeName = "VEXA.AbilitesLeaderbordStats";
  int32_t pushBackHits = 0;  // battering ram
  int32_t pushBackUses = 0;
  int32_t EMPFieldHits = 0;
  int32_t EMPFieldUses = 0;
  int32_t heavenlyStrikeKills = 0;  // air support
  int32_t heavenlyStrikeUses = 0;

  template <class Self, class V>
  static void Visit(Self& s, V&& v) {
    v("pushBackHits", s.pushBackHits);
    v("pushBackUses", s.pushBackUses);
    v("EMPFieldHits", s.EMPFieldHits);
    v("EMPFieldUses", s.EMPFieldUses);
    v("heavenlyStrikeKills", s.heavenlyStrikeKills);
    v("heavenlyStrikeUses", s.heavenlyStrikeUses);
  }
  template <class V> void VisitFields(V&& v) { Visit(*this, v); }
  template <class V> void VisitFields(V&& v) const { Visit(*this, v); }
  bool operator==(const AbilitesLeaderbordStats&) const = default;
};

struct GeneralGeneralStats {
  static constexpr std::string_view kTypeName = "VEXA.GeneralGeneralStats";
  int32_t currentStage = 0;
  int32_t mostReplayedStage = 0;
  uint64_t totalTokensEarned = 0;
  uint64_t experienceSpentOnUpgrades = 0;
  int32_t dailyBonusesAcquired = 0;
  uint64_t batteriesUsed = 0;
  int32_t courageSpent = 0;
  int32_t courageRefillBoxesUsed = 0;
  int32_t hourlyBonusesAcquired = 0;
  float meshNetworkPowerOnTime = 0.0f;  // seconds

  template <class Self, class V>
  static void Visit(Self& s, V&& v) {
    v("currentStage", s.currentStage);
    v("mostReplayedStage", s.mostReplayedStage);
    v("totalTokensEarned", s.totalTokensEarned);
    v("experienceSpentOnUpgrades", s.experienceSpentOnUpgrades);
    v("dailyBonusesAcquired", s.dailyBonusesAcquired);
    v("batteriesUsed", s.batteriesUsed);
    v("courageSpent", s.courageSpent);
    v("courageRefillBoxesUsed", s.courageRefillBoxesUsed);
    v("hourlyBonusesAcquired", s.hourlyBonusesAcquired);
    v("meshNetworkPowerOnTime", s.meshNetworkPowerOnTime);
  }
  template <class V> void VisitFields(V&& v) { Visit(*this, v); }
  template <class V> void VisitFields(V&& v) const { Visit(*this, v); }
  bool operator==(const GeneralGeneralStats&) const = default;
};

struct LeaderbordStats {
  static constexpr std::string_view kTypeName = "VEXA.LeaderbordStats";
  GeneralLeaderbordStats generalLeaderbordStats;
  EnemiesLeaderbordStats enemiesLeaderbordStats;
  WeaponsLeaderbordStats weaponsLeaderbordStats;
  AbilitesLeaderbordStats abilitesLeaderbordStats;

  template <class Self, class V>
  static void Visit(Self& s, V&& v) {
    v("generalLeaderbordStats", s.generalLeaderbordStats);
    v("enemiesLeaderbordStats", s.enemiesLeaderbordStats);
    v("weaponsLeaderbordStats", s.weaponsLeaderbordStats);
    v("abilitesLeaderbordStats", s.abilitesLeaderbordStats);
  }
  template <class V> void VisitFields(V&& v) { Visit(*this, v); }
  template <class V> void VisitFields(V&& v) const { Visit(*this, v); }
  bool operator==(const LeaderbordStats&) const = default;
};

struct GeneralStats {
  static constexpr std::string_view kTypeName = "VEXA.GeneralStats";
  GeneralGeneralStats generalGeneralStats;

  template <class Self, class V>
  static void Visit(Self& s, V&& v) {
    v("generalGeneralStats", s.generalGeneralStats);
  }
  template <class V> void VisitFields(V&& v) { Visit(*this, v); }
  template <class V> void VisitFields(V&& v) const { Visit(*this, v); }
  bool operator==(const GeneralStats&) const = default;
};

struct Statistics {
  static constexpr std::string_view kTypeName = "VEXA.Statistics";
  LeaderbordStats leaderbordStats;
  GeneralStats generalStats;

  template <class Self, class V>
  static void Visit(Self& s, V&& v) {
    v("leaderbordStats", s.leaderbordStats);
    v("generalStats", s.generalStats);
  }
  template <class V> void VisitFields(V&& v) { Visit(*this, v); }
  template <class V> void VisitFields(V&& v) const { Visit(*this, v); }
  bool operator==(const Statistics&) const = default;

  // The compact statistics text the backend receives: keys in a fixed order, the 64-bit counts and the
  // mesh time written through a 32-bit float (exact up to 16 777 216).
  std::string Serialize() const;
};

// How a number that travels through a 32-bit float is written: the shortest text that reads back as the
// same float, integral values without a point ("123"), non-finite values as 0 (JSON has no form for them).
std::string FormatStatisticsFloat(float value);

}  // namespace vexa
