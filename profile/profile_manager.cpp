#include "profile/profile_manager.h"

#include "config/fixed_profile_source.h"
#include "config/game_data.h"
#include "host/application.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "profile/base64.h"
#include "profile/nrbf_reader.h"
#include "profile/profile_serializer.h"

namespace vexa {

namespace {

// Creating a profile reads the grenade stock limits, so the catalogues must be there first.
GameData& LoadedGameData() {
  GameData& data = GameData::Instance();
  if (!data.isLoaded()) data.Load();
  return data;
}

}  // namespace

ProfileManager::ProfileManager() { startingUpgradeLevels.fill(1); }

void ProfileManager::Start() {
  host::GameObject::DontDestroyOnLoad(gameObject());
  started_ = true;
  if (CheckForProfile()) {
    LoadProfile();
  } else {
    CreateNewProfile();
  }
}

void ProfileManager::OnDestroy() {
  // Before its first frame the manager holds no profile of the player's: saving then would
  // replace the real one with a blank.
  if (started_) SaveProfile();
}

ProfileStore& ProfileManager::Store() {
  if (!store_) {
    const std::filesystem::path folder = host::Engine::Current().application().persistentDataPath();
    store_ = std::make_unique<ProfileStore>(folder);
    profileFileName_ = store_->file();
  }
  return *store_;
}

bool ProfileManager::CheckForProfile() {
  ProfileStore& store = Store();
  host::LogInfo("Profile PATH: " + profileFileName_.string());
  std::error_code ec;
  const bool onDisk = std::filesystem::exists(store.file(), ec) || std::filesystem::exists(store.backupFile(), ec);
  return onDisk && !removeProfile;
}

ProfileLimits ProfileManager::Limits() const {
  const GameData& data = LoadedGameData();
  ProfileLimits limits;
  limits.maxCourage = data.gameObjects().Player().MaxCourage();
  for (int key = 0; key < vexa::Profile::kUpgradeParameterCount; ++key) {
    if (const auto* parameter = data.upgrades().GetUpgradeParameterByKey(static_cast<UpgradeParameterKeys>(key))) {
      limits.upgradeLevelCounts[key] = static_cast<int>(parameter->parameterValues().size());
    }
  }
  return limits;
}

void ProfileManager::LoadProfile() {
  ProfileStore::LoadResult result = Store().Load(Limits());
  loadStatus_ = result.status;
  loadMessage_ = result.message;
  for (const std::string& repair : result.repairs) host::LogWarning("Profile repaired: " + repair);
  switch (result.status) {
    case ProfileStore::LoadStatus::Loaded:
      profile_ = std::move(*result.profile);
      if (!result.repairs.empty()) SaveProfile();
      break;
    case ProfileStore::LoadStatus::LoadedFromBackup:
      host::LogWarning("Profile recovered: " + result.message);
      profile_ = std::move(*result.profile);
      SaveProfile();  // puts a good profile file back in place
      break;
    case ProfileStore::LoadStatus::Unreadable:
      host::LogError("Profile unreadable, starting a new profile: " + result.message);
      CreateNewProfile();
      break;
    case ProfileStore::LoadStatus::NoProfile:
      CreateNewProfile();
      break;
  }
}

bool ProfileManager::SaveProfile() {
  std::string error;
  if (Store().Save(profile_, &error)) return true;
  host::LogError("Profile save failed: " + error);
  return false;
}

void ProfileManager::CreateNewProfile() {
  profile_ = vexa::Profile{};
  vexa::Profile& p = profile_;
  p.musicMenuPosition = musicMenuPosition;
  p.musicGamePosition = musicGamePosition;
  p.musicEnabled = musicEnabled;
  p.SFXEnabled = SFXEnabled;
  p.userCreated = userCreated;
  p.playerName = playerName;
  p.playerLevel = playerLevel;
  p.playerStage = playerStage;
  p.playerTokens = playerTokens;
  p.playerCourage = playerCourage;
  p.playerBatteries = playerBatteries;
  p.playerExperience = playerExperience;
  p.totalPlayerExperience = totalPlayerExperience;
  for (int key = 0; key < vexa::Profile::kUpgradeParameterCount; ++key) {
    p.upgradeLevels[key] = startingUpgradeLevels[static_cast<std::size_t>(key)];
  }

  // The stock limits are read at the levels just set, whatever source the store answers from.
  GameData& data = LoadedGameData();
  FixedProfileSource levels;
  for (int key = 0; key < vexa::Profile::kUpgradeParameterCount; ++key) {
    levels.upgradeLevels[static_cast<std::size_t>(key)] = p.upgradeLevels[key];
  }
  levels.playerStage = p.playerStage;
  const ProfileSource* previous = &data.profile();
  data.SetProfileSource(&levels);
  try {
    p.empGrenadeQuantity = data.gameObjects().EMPGrenades().MaxStock();
    p.explosionGrenadeQuantity = data.gameObjects().ExplosionGrenades().MaxStock();
  } catch (...) {
    data.SetProfileSource(previous);
    throw;
  }
  data.SetProfileSource(previous);
  SaveProfile();
}

std::string ProfileManager::ToBase64Profile() const { return Base64::Encode(ProfileSerializer::Serialize(profile_)); }

bool ProfileManager::FromBase64Profile(std::string_view text, std::string* error) {
  auto refuse = [&](const std::string& why) {
    host::LogWarning("Profile restore refused: " + why);
    if (error) *error = why;
    return false;
  };
  if (text.size() > kMaxBackupTextChars) return refuse("the backup text is longer than any profile");
  const auto bytes = Base64::Decode(text);
  if (!bytes) return refuse("the backup text is not valid Base64");
  if (bytes->size() > kMaxBackupBytes) return refuse("the backup is larger than any profile");
  vexa::Profile restored;
  try {
    restored = ProfileSerializer::Deserialize(*bytes);
  } catch (const std::exception& e) {  // FormatError, or an allocation the limits did not foresee
    return refuse(std::string("the backup is not a profile: ") + e.what());
  }
  ProfileCheck check = ProfileValidator::Check(restored, Limits());
  if (!check.accepted) return refuse("the backup profile is not usable: " + check.error);
  for (const std::string& repair : check.repairs) host::LogWarning("Restored profile repaired: " + repair);
  profile_ = std::move(restored);
  return true;
}

}  // namespace vexa
