// The one place where the player's resources are earned and spent: courage, experience and level,
// tokens, batteries, grenades, courage boxes, upgrade levels and perk uses. Every change marks the
// profile for the save at the end of the frame (the few marks that do not say so); no balance ever
// wraps below zero, and no upgrade goes past the top of its table.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "config/game_scene_type.h"
#include "config/profile_perk_keys.h"
#include "config/profile_source.h"
#include "config/upgrade_parameter_keys.h"
#include "host/singleton.h"

namespace vexa {

class CourageCounter;
struct Profile;

class PlayerManager : public host::Singleton<PlayerManager>, public ProfileSource {
 public:
  static constexpr std::string_view kTypeName = "VEXA.PlayerManager";

  // What the listeners hear: the menu header redraws courage or resources (told only while the menu
  // scene runs); the battle opens its pause panel when the application goes to the background during
  // a stage (told only while the level scene runs).
  enum class Change { Courage, Resources, LevelPaused };
  using ChangeListener = std::function<void(Change)>;

  bool wasShowMainingResult = false;
  bool wasUpdateCounters = false;
  std::vector<ProfilePerkKeys> selectedPerks;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  // Courage
  int Courages() const;
  void SetCourages(int courages);
  void AddCourages(int courages);
  void IncreaseCourages() { AddCourages(1); }
  void DecreaseCourages() { AddCourages(-1); }
  void RefillCourages();
  bool IsCourageFull() const;
  bool IsNoCourage() const;
  void BuyFullCourage(uint64_t price);
  void AddCourageBoxes(int courageBoxes);

  // Experience, tokens and batteries
  void AddExperience(uint64_t exp);
  void AddTokens(uint64_t token);
  void AddBatteries(uint64_t batteries);
  void SpendBatteries(int quantity);
  bool BuyBatteries(uint64_t price);

  // Grenades
  int ExplosionGrenadeQuantity() const override;
  void SetExplosionGrenadeQuantity(int quantity);
  int EmpGrenadeQuantity() const override;
  void SetEmpGrenadeQuantity(int quantity);
  void SpendEquippedGrenade();
  void RefillExplosionGrenadeQuantity();
  void RefillEMPGrenadeQuantity();
  void BuyFullExplosionGrenadeQuantity(uint64_t price);
  void BuyFullEMPGrenadeQuantity(uint64_t price);

  // Upgrades. Buying a parameter at the top of its table (or one without a table) is refused: the
  // answer is false and nothing is spent.
  bool BuyUpgrade(UpgradeParameterKeys profileLevelKey, uint64_t experiencePrice, uint64_t tokenPrice,
                  uint64_t batteryPrice);
  void WasViewedUpgradeParamByKey(UpgradeParameterKeys key);
  void ResetViewedUpgradeParamByKey(UpgradeParameterKeys key);
  void ResetViewedUpgradeParamsIfNeeded();
  void resetAllViewedUpgradeParam();

  // Perks
  void AddPerkByKey(ProfilePerkKeys key, int count);
  void AddPerks(int perksCount);
  void ApplyPerks();
  void ResetPerks() { selectedPerks.clear(); }
  void WasViewedPerks();

  // Stages. PlayLevel answers false, and changes nothing, while a scene load is under way or a stage
  // was already started this frame: a second press must not spend a second courage.
  bool PlayLevel();
  void CountReplay();
  // Development start at a chosen stage (never below 1).
  void SetPlayerStage(int stage);
  int MostReplayedLevel() const;

  // The courage counter of the running scene registers itself here while it lives (and clears the
  // link in its OnDestroy). Without one, PlayLevel starts no refill clock and the reminders count
  // whole periods.
  void SetCourageCounter(CourageCounter* counter) { courageCounter_ = counter; }
  CourageCounter* courageCounter() const { return courageCounter_; }

  // The current profile was replaced by a restored one: the picks are dropped, the counters are read
  // from the backend again and the header redraws.
  void OnProfileReplaced();

  // The menu header and the battle listen while they exist; the returned id removes the listener.
  int AddChangeListener(ChangeListener listener);
  void RemoveChangeListener(int id);

  // ProfileSource: the catalogue's derived values read the live profile and the perk selection.
  int UpgradeLevel(UpgradeParameterKeys key) const override;
  bool IsPerkSelected(ProfilePerkKeys key) const override;
  int PlayerStage() const override;
  uint64_t PlayerExperience() const override;
  uint64_t PlayerTokens() const override;
  uint64_t PlayerBatteries() const override;
  int PlayerCourage() const override { return Courages(); }
  bool UpgradeParamAttentionSeen(UpgradeParameterKeys key) const override;
  bool PerkAttentionSeen(ProfilePerkKeys key) const override;

 private:
  static Profile& profile();
  static void Save();
  // Replaces the courage reminders for a game about to go to the background.
  void ScheduleCourageReminders();
  int MaxCourage() const;
  static GameSceneType LoadedScene();
  static bool IsMenuScene();
  void Notify(Change change);
  void SendStageStartEvents();
  // Seconds until the next courage unit, from the refill stamp in the profile (so it holds in a
  // stage and before the menu's counter has run): a whole period when there is no stamp.
  int SecondsToNextCourage() const;

  CourageCounter* courageCounter_ = nullptr;
  std::map<int, ChangeListener> listeners_;
  int nextListenerId_ = 1;
  int64_t levelRequestedFrame_ = -1;
};

}  // namespace vexa
