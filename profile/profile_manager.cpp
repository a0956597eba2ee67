#include "profile/profile_manager.h"

#include "config/fixed_profile_source.h"
#include "config/game_data.h"
#include "host/application.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/service_registry.h"
#include "profile/base64.h"
#include "profile/nrbf_reader.h"
#include "profile/player_manager.h"
#include "profile/profile_serializer.h"

namespace vexa {

namespace {

// Creating a profile reads the grenade stock limits, so the catalogues must be there first.
GameData& LoadedGameData() {
  GameData& data = GameData::Instance();
  if (!data.isLoaded()) data.Load();
  return data;
}

// Reads the catalogue at the levels of `p`, whatever source the store answers from otherwise.
template <class F>
auto AtLevelsOf(const vexa::Profile& p, F read) {
  GameData& data = LoadedGameData();
  FixedProfileSource levels;
  for (const auto& [key, level] : p.upgradeLevels) {
    if (key >= 0 && key < vexa::Profile::kUpgradeParameterCount) levels.upgradeLevels[static_cast<std::size_t>(key)] = level;
  }
  levels.playerStage = p.playerStage;
  const ProfileSource* previous = &data.profile();
  data.SetProfileSource(&levels);
  struct Restore {
    GameData& data;
    const ProfileSource* previous;
    ~Restore() { data.SetProfileSource(previous); }
  } restore{data, previous};
  return read(data);
}

ProfileLimits::GrenadeStocks StocksAtLevelsOf(const vexa::Profile& p) {
  return AtLevelsOf(p, [](const GameData& data) {
    return ProfileLimits::GrenadeStocks{data.gameObjects().ExplosionGrenades().MaxStock(),
                                        data.gameObjects().EMPGrenades().MaxStock()};
  });
}

}  // namespace

BackendAccount* BackendAccount::Find() {
  host::Engine* engine = host::Engine::TryCurrent();
  return engine != nullptr ? engine->services().Find<BackendAccount>() : nullptr;
}

ProfileManager::ProfileManager() {
  // One home for the starting values: the fresh record's.
  const vexa::Profile fresh;
  musicMenuPosition = fresh.musicMenuPosition;
  musicGamePosition = fresh.musicGamePosition;
  musicEnabled = fresh.musicEnabled;
  SFXEnabled = fresh.SFXEnabled;
  userCreated = fresh.userCreated;
  playerName = fresh.playerName;
  playerLevel = fresh.playerLevel;
  playerStage = fresh.playerStage;
  playerExperience = fresh.playerExperience;
  totalPlayerExperience = fresh.totalPlayerExperience;
  playerTokens = fresh.playerTokens;
  playerCourage = fresh.playerCourage;
  startingUpgradeLevels.fill(1);
  for (const auto& [key, level] : fresh.upgradeLevels) {
    if (key >= 0 && key < vexa::Profile::kUpgradeParameterCount) startingUpgradeLevels[static_cast<std::size_t>(key)] = level;
  }
}

void ProfileManager::Awake() {
  // The backend client is handed its account through the engine's services.
  host::Engine::Current().services().RegisterUnowned<BackendAccount>(*this);
  // One save at the end of a frame that changed the profile, after every update, routine and
  // scene load of that frame.
  host::FrameHookOptions options;
  options.owner = this;
  options.order = kSaveHookOrder;  // after the window has drawn the frame
  options.name = "profile save";
  saveHook_ = host::Engine::Current().Hook(host::FrameStage::Draw, [this] {
    if (!dirty_ || !ready_) return;
    // A disk that refused the last save (full, or gone) is asked again only now and then: a try
    // in every frame would cost a write and a log error each frame until it gives room.
    const double now = host::Engine::Current().time().unscaledTime();
    if (now < retrySaveAt_) return;
    if (!SaveProfile()) retrySaveAt_ = now + kSaveRetrySeconds;
  }, options);
}

void ProfileManager::Start() {
  host::GameObject::DontDestroyOnLoad(gameObject());
  if (CheckForProfile()) {
    LoadProfile();
  } else {
    CreateNewProfile();
  }
}

void ProfileManager::OnDestroy() {
  saveHook_.Cancel();
  if (auto* engine = host::Engine::TryCurrent()) {
    if (engine->services().Find<BackendAccount>() == this) engine->services().Remove<BackendAccount>();
  }
  // A manager that never loaded or created a profile (its first frame failed, or never came) holds
  // no profile of the player's: saving then would replace the real one with a blank.
  if (ready_) SaveProfile();
}

void ProfileManager::OnApplicationPause(bool paused) {
  // The system may end a paused application without another frame.
  if (paused && ready_) SaveIfDirty();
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
  limits.grenadeStocks = StocksAtLevelsOf;
  limits.maxCourage = data.gameObjects().Player().MaxCourage();
  limits.maxBalance = vexa::Profile::kMaxBalance;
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
      ready_ = true;
      AdoptStatisticsQueue();
      if (!result.repairs.empty()) SaveProfile();
      break;
    case ProfileStore::LoadStatus::LoadedFromBackup:
      host::LogWarning("Profile recovered: " + result.message);
      profile_ = std::move(*result.profile);
      ready_ = true;
      AdoptStatisticsQueue();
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
  if (!ready_) {
    host::LogError("Profile not saved: no profile was loaded or created");
    return false;
  }
  SyncStatisticsQueue();
  // The queue has a file of its own: the profile is written without it, so a save costs the same
  // however many records wait.
  std::deque<Statistics> queue;
  std::swap(queue, profile_.statisticsQueue);
  std::string error;
  const bool saved = Store().Save(profile_, &error);
  std::swap(queue, profile_.statisticsQueue);
  if (saved) {
    dirty_ = false;
    return true;
  }
  // Still dirty: the next frame tries again.
  host::LogError("Profile save failed: " + error);
  return false;
}

void ProfileManager::MarkBackendUserCreated() {
  if (profile_.userCreated) return;
  profile_.userCreated = true;
  MarkDirty();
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
  const ProfileLimits::GrenadeStocks stocks = StocksAtLevelsOf(p);
  p.empGrenadeQuantity = stocks.emp;
  p.explosionGrenadeQuantity = stocks.explosion;
  ready_ = true;
  // Records a player finished before (an unreadable profile, a profile started over) still wait.
  AdoptStatisticsQueue();
  SaveProfile();
}

StatisticsQueueFile& ProfileManager::StatisticsQueue() {
  if (!queueFile_) {
    queueFile_ = std::make_unique<StatisticsQueueFile>(host::Engine::Current().application().persistentDataPath());
  }
  return *queueFile_;
}

void ProfileManager::AdoptStatisticsQueue() {
  StatisticsQueueFile& file = StatisticsQueue();
  std::string warning;
  std::string error;
  queueFileStale_ = false;
  if (!file.exists()) {
    if (profile_.statisticsQueue.empty()) return;
    // An older game's profile holds its queue: it moves into the file, and the next save writes the
    // profile without it. A kill in between leaves both; the file then wins (see below).
    if (!file.Replace(profile_.statisticsQueue, &error)) {
      host::LogError("Statistics queue not moved out of the profile: " + error);
      queueFileStale_ = true;
      return;
    }
    host::LogInfo("Statistics queue: " + std::to_string(profile_.statisticsQueue.size()) +
                  " records moved from the profile into " + file.file().string());
    MarkDirty();
    return;
  }
  // The file is the queue. A queue still inside the profile was moved over before: only an older
  // game wrote it there, and this one's first load moved it.
  std::deque<Statistics> waiting;
  if (!file.Load(waiting, &warning, &error)) {
    host::LogError("Statistics queue unreadable, left as it is: " + error);
    queueFileUnusable_ = true;
    return;
  }
  if (!warning.empty()) host::LogWarning(warning);
  if (!profile_.statisticsQueue.empty()) MarkDirty();
  profile_.statisticsQueue = std::move(waiting);
}

void ProfileManager::SyncStatisticsQueue() {
  if (queueFileUnusable_) return;
  StatisticsQueueFile& file = StatisticsQueue();
  if (!queueFileStale_ && profile_.statisticsQueue.size() == file.unsent()) return;
  std::string error;
  queueFileStale_ = !file.Replace(profile_.statisticsQueue, &error);
  if (queueFileStale_) host::LogError("Statistics queue not written: " + error);
}

void ProfileManager::QueueStatistics(const Statistics& record) {
  profile_.statisticsQueue.push_back(record);
  if (queueFileUnusable_ || queueFileStale_) return SyncStatisticsQueue();
  std::string error;
  if (StatisticsQueue().Append(record, &error)) return;
  host::LogError("Statistics record not appended: " + error);
  queueFileStale_ = true;
}

void ProfileManager::DropOldestStatistics() {
  if (profile_.statisticsQueue.empty()) return;
  profile_.statisticsQueue.pop_front();
  if (queueFileUnusable_ || queueFileStale_) return SyncStatisticsQueue();
  std::string error;
  if (StatisticsQueue().MarkSent(1, &error)) return;
  host::LogError("Statistics record not counted off: " + error);
  queueFileStale_ = true;
  SyncStatisticsQueue();
}

std::string ProfileManager::ToBase64Profile() const {
  vexa::Profile copy = profile_;
  copy.statisticsQueue.clear();
  return Base64::Encode(ProfileSerializer::Serialize(copy));
}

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
  // The records waiting to be sent are this device's: a backup's queue (an older game wrote one)
  // would post records again that were sent long ago, and losing this device's would drop records.
  restored.statisticsQueue = std::move(profile_.statisticsQueue);
  profile_ = std::move(restored);
  // The picks and the counter readings belonged to the profile that was replaced.
  if (PlayerManager* players = PlayerManager::TryInstance()) players->OnProfileReplaced();
  return true;
}

}  // namespace vexa
