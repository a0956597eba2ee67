// The player's whole persistent state: progress, resources, upgrade levels, perk uses, interface
// marks, tutorial flags, counter stamps and the statistics waiting for the backend.
// A plain record; the members keep the order in which the profile file stores them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "config/battle_gear_type.h"
#include "config/profile_perk_keys.h"
#include "config/upgrade_parameter_keys.h"
#include "profile/game_mode.h"
#include "profile/grenade_type.h"
#include "profile/profile_stats_keys.h"
#include "profile/statistics.h"

namespace vexa {

struct Profile {
  // Key ranges of the maps a new profile fills (the enumerations of the catalogues).
  static constexpr int kUpgradeParameterCount = EnumMemberCount<UpgradeParameterKeys>();
  static constexpr int kPerkCount = EnumMemberCount<ProfilePerkKeys>();
  static constexpr int kBattleGearCount = EnumMemberCount<BattleGearType>();
  static constexpr int kGeneralStatsCount = EnumMemberCount<ProfileStatsKeys>();

  Profile();

  int32_t musicMenuPosition = 0;
  int32_t musicGamePosition = 0;
  bool musicEnabled = true;
  bool SFXEnabled = true;
  bool userCreated = false;
  std::optional<std::string> playerName;
  int32_t playerLevel = 1;
  int32_t playerStage = 1;
  // The most any balance holds: additions stop there instead of wrapping to nothing, and the amount
  // stays exact wherever it travels as a double (the backup text, the backend's leaderboards).
  static constexpr uint64_t kMaxBalance = 1'000'000'000'000'000;  // 10^15

  uint64_t playerExperience = 0;
  uint64_t totalPlayerExperience = 0;
  uint64_t playerTokens = 0;
  uint64_t playerBatteries = 0;
  int32_t playerCourage = 5;
  GameMode gameMode = GameMode::Story;
  int32_t explosionGrenadeQuantity = 0;
  int32_t empGrenadeQuantity = 0;
  GrenadeType equippedGrenadeType = GrenadeType::ExplosionGrenade;
  int32_t courageBoxCount = 0;
  bool twitterLinkWasClick = false;
  bool enemiesTapTutorialIsShown = false;
  bool autoRifleTutorialIsShown = false;
  bool rocketGunTutorialIsShown = false;
  bool reloadingTutorialIsShown = false;
  bool grenadesTutorialIsShown = false;
  bool batteringRamTutorialIsShown = false;
  bool EMPAbilityTutorialIsShown = false;
  bool airSupportTutorialIsShown = false;
  bool meshGlassesTutorialIsShown = false;
  bool batterriesButtonTutorialIsShown = false;
  bool hotReloadTutorialIsShown = false;
  bool noAmmoTutorialIsShown = false;
  bool meshModeDialogueIsShown = false;
  std::map<int32_t, int32_t> upgradeLevels;           // UpgradeParameterKeys -> level (from 1)
  std::map<int32_t, bool> upgradeParamAttention;      // UpgradeParameterKeys -> mark seen
  std::map<int32_t, bool> perksAttention;             // ProfilePerkKeys -> mark seen
  std::map<int32_t, bool> upgradeParamLockAnimation;  // UpgradeParameterKeys -> unlock played
  std::map<int32_t, bool> battleGearLockAnimation;    // BattleGearType -> unlock played
  std::map<int32_t, int32_t> perks;                   // ProfilePerkKeys -> uses left
  std::map<int32_t, int32_t> generalStats;            // ProfileStatsKeys -> kept as stored
  std::map<int32_t, int32_t> countReplay;             // stage -> times started
  std::map<std::string, uint64_t> counters;           // counter name -> time stamp
  std::deque<Statistics> statisticsQueue;             // oldest first

  // Every field in declaration order as visitor("fieldName", field): the save file, the Base64 backup
  // and the profile tool all walk the record this way, so the three never disagree on a field.
  template <class Self, class V>
  static void Visit(Self& s, V&& v) {
    v("musicMenuPosition", s.musicMenuPosition);
    v("musicGamePosition", s.musicGamePosition);
    v("musicEnabled", s.musicEnabled);
    v("SFXEnabled", s.SFXEnabled);
    v("userCreated", s.userCreated);
    v("playerName", s.playerName);
    v("playerLevel", s.playerLevel);
    v("playerStage", s.playerStage);
    v("playerExperience", s.playerExperience);
    v("totalPlayerExperience", s.totalPlayerExperience);
    v("playerTokens", s.playerTokens);
    v("playerBatteries", s.playerBatteries);
    v("playerCourage", s.playerCourage);
    v("gameMode", s.gameMode);
    v("explosionGrenadeQuantity", s.explosionGrenadeQuantity);
    v("empGrenadeQuantity", s.empGrenadeQuantity);
    v("equippedGrenadeType", s.equippedGrenadeType);
    v("courageBoxCount", s.courageBoxCount);
    v("twitterLinkWasClick", s.twitterLinkWasClick);
    v("enemiesTapTutorialIsShown", s.enemiesTapTutorialIsShown);
    v("autoRifleTutorialIsShown", s.autoRifleTutorialIsShown);
    v("rocketGunTutorialIsShown", s.rocketGunTutorialIsShown);
    v("reloadingTutorialIsShown", s.reloadingTutorialIsShown);
    v("grenadesTutorialIsShown", s.grenadesTutorialIsShown);
    v("batteringRamTutorialIsShown", s.batteringRamTutorialIsShown);
    v("EMPAbilityTutorialIsShown", s.EMPAbilityTutorialIsShown);
    v("airSupportTutorialIsShown", s.airSupportTutorialIsShown);
    v("meshGlassesTutorialIsShown", s.meshGlassesTutorialIsShown);
    v("batterriesButtonTutorialIsShown", s.batterriesButtonTutorialIsShown);
    v("hotReloadTutorialIsShown", s.hotReloadTutorialIsShown);
    v("noAmmoTutorialIsShown", s.noAmmoTutorialIsShown);
    v("meshModeDialogueIsShown", s.meshModeDialogueIsShown);
    v("upgradeLevels", s.upgradeLevels);
    v("upgradeParamAttention", s.upgradeParamAttention);
    v("perksAttention", s.perksAttention);
    v("upgradeParamLockAnimation", s.upgradeParamLockAnimation);
    v("battleGearLockAnimation", s.battleGearLockAnimation);
    v("perks", s.perks);
    v("generalStats", s.generalStats);
    v("countReplay", s.countReplay);
    v("counters", s.counters);
    v("statisticsQueue", s.statisticsQueue);
  }
  template <class V> void VisitFields(V&& v) { Visit(*this, v); }
  template <class V> void VisitFields(V&& v) const { Visit(*this, v); }

  bool IsPlayerCreated() const { return playerName.has_value() && !playerName->empty(); }

  bool operator==(const Profile&) const = default;
};

inline Profile::Profile() {
  for (int key = 0; key < kUpgradeParameterCount; ++key) {
    upgradeLevels[key] = 1;
    upgradeParamAttention[key] = false;
    upgradeParamLockAnimation[key] = false;
  }
  for (int key = 0; key < kPerkCount; ++key) {
    perksAttention[key] = false;
    perks[key] = 3;
  }
  for (int key = 0; key < kBattleGearCount; ++key) battleGearLockAnimation[key] = false;
  for (int key = 0; key < kGeneralStatsCount; ++key) generalStats[key] = 1;
}

}  // namespace vexa
