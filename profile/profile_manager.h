// Owns the one current profile: loads it from the persistent folder on its first frame (or creates
// and saves a new one from its settings), saves it on request and when it is destroyed, and turns it
// into and out of the backup text. A restored or loaded profile is checked before it becomes current;
// a failed restore leaves the current profile as it was.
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
#include "host/singleton.h"
#include "profile/profile.h"
#include "profile/profile_store.h"
#include "profile/profile_validator.h"

namespace vexa {

class ProfileManager : public host::Singleton<ProfileManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.ProfileManager";
  static constexpr int kExecutionOrder = -90;
  // A backup text larger than any profile is refused before it is decoded.
  static constexpr std::size_t kMaxBackupBytes = 4u << 20;
  static constexpr std::size_t kMaxBackupTextChars = (kMaxBackupBytes + 2) / 3 * 4;

  ProfileManager();

  // Development settings: both stay off unless set on purpose.
  bool removeProfile = false;  // ignore the profile on disk and start a new one (the old one stays as the backup)
  bool godMode = false;
  std::optional<std::string> buildVersion;

  // Starting values of a new profile.
  int32_t musicMenuPosition = 0;
  int32_t musicGamePosition = 0;
  bool musicEnabled = true;
  bool SFXEnabled = true;
  bool userCreated = false;
  std::optional<std::string> playerName;
  int32_t playerLevel = 1;
  int32_t playerStage = 1;
  uint64_t playerExperience = 0;
  uint64_t totalPlayerExperience = 0;
  uint64_t playerTokens = 0;
  uint64_t playerBatteries = 10;
  int32_t playerCourage = 5;
  // Starting level of each upgrade parameter, indexed by UpgradeParameterKeys.
  std::array<int32_t, vexa::Profile::kUpgradeParameterCount> startingUpgradeLevels{};
  int32_t& StartingLevel(UpgradeParameterKeys key) { return startingUpgradeLevels.at(static_cast<std::size_t>(key)); }

  void Start() override;
  void OnDestroy() override;

  // The current profile.
  vexa::Profile& Profile() { return profile_; }
  const vexa::Profile& Profile() const { return profile_; }

  // Reads the file (falling back to the backup) and makes its profile current; when nothing can be
  // read, the unreadable files are kept aside and a new profile is created.
  void LoadProfile();
  // Writes the current profile; false (and an error in the log) when it could not be written, in
  // which case the file on disk still holds the previous save.
  bool SaveProfile();
  // A new current profile from the settings, with both grenade stocks full, saved at once.
  void CreateNewProfile();

  std::string ToBase64Profile() const;
  // Makes the profile in a backup text current (without saving). On any failure the current profile
  // is unchanged, the answer is false and `error` says why.
  bool FromBase64Profile(std::string_view text, std::string* error = nullptr);

  const std::filesystem::path& profileFileName() const { return profileFileName_; }
  // How the last load went, and what the log was told about it.
  ProfileStore::LoadStatus loadStatus() const { return loadStatus_; }
  const std::string& loadMessage() const { return loadMessage_; }

 private:
  bool CheckForProfile();
  ProfileStore& Store();
  // The configuration's ranges for the checks; the game data is loaded first if it is not yet.
  ProfileLimits Limits() const;

  vexa::Profile profile_;
  std::filesystem::path profileFileName_;
  std::unique_ptr<ProfileStore> store_;
  bool started_ = false;
  ProfileStore::LoadStatus loadStatus_ = ProfileStore::LoadStatus::NoProfile;
  std::string loadMessage_;
};

}  // namespace vexa
