// Owns the one current profile: loads it from the persistent folder on its first frame (or creates
// and saves a new one from its settings), saves it once at the end of any frame that changed it, at
// once on pause and when it is destroyed, and turns it into and out of the backup text. A profile that
// was neither loaded nor created is never written. A restored or loaded profile is checked before it
// becomes current; a failed restore leaves the current profile as it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/upgrade_parameter_keys.h"
#include "host/hook_handle.h"
#include "host/singleton.h"
#include "profile/backend_account.h"
#include "profile/profile.h"
#include "profile/profile_store.h"
#include "profile/profile_validator.h"
#include "profile/statistics_queue_file.h"

namespace vexa {

class ProfileManager : public host::Singleton<ProfileManager>, public BackendAccount {
 public:
  static constexpr std::string_view kTypeName = "VEXA.ProfileManager";
  static constexpr int kExecutionOrder = -90;
  // Where the end-of-frame save runs among the last stage's hooks.
  static constexpr int kSaveHookOrder = 1000;
  // After a failed end-of-frame save, the next try waits this long (real time).
  static constexpr double kSaveRetrySeconds = 1.0;
  // A backup text larger than any profile is refused before it is decoded.
  static constexpr std::size_t kMaxBackupBytes = 4u << 20;
  static constexpr std::size_t kMaxBackupTextChars = (kMaxBackupBytes + 2) / 3 * 4;

  ProfileManager();

  // Development settings: both stay off unless set on purpose.
  bool removeProfile = false;  // ignore the profile on disk and start a new one (the old one stays as the backup)
  bool godMode = false;
  // God mode of the running game; off when there is no profile manager (a scene without one).
  static bool GodModeOn() {
    const ProfileManager* profiles = TryInstance();
    return profiles != nullptr && profiles->godMode;
  }
  std::optional<std::string> buildVersion{std::string(kDefaultBuildLabel)};

  // Starting values of a new profile: those of a fresh record (set in the constructor), except the
  // batteries a new player is given.
  static constexpr uint64_t kStartingBatteries = 10;
  int32_t musicMenuPosition;
  int32_t musicGamePosition;
  bool musicEnabled;
  bool SFXEnabled;
  bool userCreated;
  std::optional<std::string> playerName;
  int32_t playerLevel;
  int32_t playerStage;
  uint64_t playerExperience;
  uint64_t totalPlayerExperience;
  uint64_t playerTokens;
  uint64_t playerBatteries = kStartingBatteries;
  int32_t playerCourage;
  // Starting level of each upgrade parameter, indexed by UpgradeParameterKeys.
  std::array<int32_t, vexa::Profile::kUpgradeParameterCount> startingUpgradeLevels{};
  int32_t& StartingLevel(UpgradeParameterKeys key) { return startingUpgradeLevels.at(static_cast<std::size_t>(key)); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // The current profile.
  vexa::Profile& Profile() { return profile_; }
  const vexa::Profile& Profile() const { return profile_; }

  // Reads the file (falling back to the backup) and makes its profile current; when nothing can be
  // read, the unreadable files are kept aside and a new profile is created.
  void LoadProfile();
  // Writes the current profile now; false (and an error in the log) when it could not be written, in
  // which case the file on disk still holds the previous save. Refused while no profile was loaded
  // or created: the current one would then be a blank.
  bool SaveProfile();
  // The profile has changed: it is saved once, at the end of this frame (or at once on pause, quit
  // and destroy). Each save syncs the file and its folder, so the menus, which change it many times
  // per press, mark it instead of saving.
  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Saves now if the profile has changed since the last save.
  bool SaveIfDirty() { return !dirty_ || SaveProfile(); }
  // A profile of the player's is current (loaded, recovered or created).
  bool profileReady() const { return ready_; }
  // A new current profile from the settings, with both grenade stocks full, saved at once.
  void CreateNewProfile();

  // The statistics waiting for the backend: the profile's statisticsQueue, kept in a file of its own
  // (the profile file is written without it). A finished record is appended to the file at once;
  // the oldest one, once the backend has taken it, is counted off.
  void QueueStatistics(const Statistics& record);
  void DropOldestStatistics();
  StatisticsQueueFile& StatisticsQueue();

  // The backup text carries no statistics queue: the queue is this device's, not the profile's.
  std::string ToBase64Profile() const;
  // Makes the profile in a backup text current (without saving). On any failure the current profile
  // is unchanged, the answer is false and `error` says why. On success the perk selection is cleared
  // and the counters are to be read from the backend again; the statistics queue stays this device's.
  bool FromBase64Profile(std::string_view text, std::string* error = nullptr);

  // BackendAccount
  bool BackendUserCreated() const override { return profile_.userCreated; }
  void MarkBackendUserCreated() override;
  std::string BackupText() const override { return ToBase64Profile(); }
  std::string BuildLabel() const override { return buildVersion.value_or(std::string()); }

  const std::filesystem::path& profileFileName() const { return profileFileName_; }
  // How the last load went, and what the log was told about it.
  ProfileStore::LoadStatus loadStatus() const { return loadStatus_; }
  const std::string& loadMessage() const { return loadMessage_; }

 private:
  bool CheckForProfile();
  ProfileStore& Store();
  // The configuration's ranges for the checks; the game data is loaded first if it is not yet.
  ProfileLimits Limits() const;
  // Makes the queue file's records the profile's queue; an older game's profile that still holds
  // its queue has it moved into the file first.
  void AdoptStatisticsQueue();
  // Writes the in-memory queue to the file when the file missed a change.
  void SyncStatisticsQueue();

  vexa::Profile profile_;
  std::filesystem::path profileFileName_;
  std::unique_ptr<ProfileStore> store_;
  std::unique_ptr<StatisticsQueueFile> queueFile_;
  bool queueFileStale_ = false;    // the file missed a change: rewrite it from memory
  bool queueFileUnusable_ = false;  // the file could not be read: leave it alone, keep the queue in memory
  bool ready_ = false;
  bool dirty_ = false;
  double retrySaveAt_ = 0.0;  // real time before which a failed end-of-frame save is not tried again
  host::HookHandle saveHook_;
  ProfileStore::LoadStatus loadStatus_ = ProfileStore::LoadStatus::NoProfile;
  std::string loadMessage_;
};

}  // namespace vexa
