#include "profile/player_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "config/enum_names.h"
#include "config/game_data.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "config/scene_loader.h"
#include "host/scene_manager.h"
#include "host/service_registry.h"
#include "profile/counter_manager.h"
#include "profile/courage_counter.h"
#include "profile/grenade_type.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"
#include "profile/statistics_manager.h"
#include "services/analytics.h"
#include "services/notifications.h"

namespace vexa {

namespace {

// Balances are unsigned: a spend larger than the balance empties it instead of wrapping to a fortune.
uint64_t SaturatingSub(uint64_t balance, uint64_t amount) { return amount >= balance ? 0 : balance - amount; }

// Additions stop at the ceiling, as spends stop at 0: a full wallet stays full. The load brings a
// balance above it down to it; one set above it all the same gains nothing and loses nothing.
uint64_t SaturatingAdd(uint64_t balance, uint64_t amount) {
  const uint64_t top = Profile::kMaxBalance;
  if (balance >= top) return balance;
  return amount >= top - balance ? top : balance + amount;
}

int32_t SaturatingAddInt(int32_t value, int64_t delta) {
  const int64_t sum = static_cast<int64_t>(value) + delta;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The stock limit caps a stock; a negative stock would make the saved profile fail its checks on the
// next start, so the floor is 0.
int32_t ClampStock(int quantity, int maxStock) { return std::max(0, std::min(quantity, maxStock)); }

const GameDataStore& Store() { return GameData::Instance(); }

}  // namespace

Profile& PlayerManager::profile() { return ProfileManager::Instance().Profile(); }

void PlayerManager::Save() { ProfileManager::Instance().MarkDirty(); }

void PlayerManager::Awake() {
  // The catalogue's derived values read the live profile and this selection from now on.
  GameData::Instance().SetProfileSource(this);
}

void PlayerManager::Start() {
  // The selection starts empty with the component; a pick made before this first frame is kept.
  host::GameObject::DontDestroyOnLoad(gameObject());
}

void PlayerManager::OnDestroy() {
  if (GameData* data = GameData::TryInstance()) {
    if (&data->profile() == this) data->SetProfileSource(nullptr);
  }
}

int PlayerManager::MaxCourage() const { return Store().gameObjects().Player().MaxCourage(); }

GameSceneType PlayerManager::LoadedScene() {
  host::Engine* engine = host::Engine::TryCurrent();
  if (engine == nullptr) return GameSceneType::None;
  // The game's scene switcher knows which scene is in; without it (tools, tests) the host's index says.
  if (const SceneLoader* loader = engine->services().Find<SceneLoader>()) return loader->LoadedSceneType();
  return SceneTypeOfIndex(engine->scenes().activeScene().buildIndex);
}

bool PlayerManager::IsMenuScene() { return LoadedScene() == GameSceneType::Menu; }

int PlayerManager::AddChangeListener(ChangeListener listener) {
  const int id = nextListenerId_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void PlayerManager::RemoveChangeListener(int id) { listeners_.erase(id); }

void PlayerManager::Notify(Change change) {
  // The menu header redraws only in the menu; the battle pauses only in the level.
  const GameSceneType scene = LoadedScene();
  if (change == Change::LevelPaused ? scene != GameSceneType::Level : scene != GameSceneType::Menu) return;
  // A listener may remove itself while being told; walk a copy.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) {
    if (listener) listener(change);
  }
}

// --- Courage ---

int PlayerManager::Courages() const { return profile().playerCourage; }

void PlayerManager::SetCourages(int courages) {
  profile().playerCourage = courages;
  Save();
}

void PlayerManager::AddCourages(int courages) {
  const int cap = MaxCourage();
  const int64_t sum = static_cast<int64_t>(profile().playerCourage) + courages;
  // A sum outside 0..cap gives the cap, a negative one included: starting stage 1 from the main menu
  // with no courage left must not lock the player out.
  profile().playerCourage = (sum >= 0 && sum <= cap) ? static_cast<int>(sum) : cap;
  Save();
  Notify(Change::Courage);
}

void PlayerManager::RefillCourages() {
  profile().playerCourage = MaxCourage();
  Save();
  Notify(Change::Courage);
}

bool PlayerManager::IsCourageFull() const { return profile().playerCourage == MaxCourage(); }

bool PlayerManager::IsNoCourage() const { return profile().playerCourage == 0; }

void PlayerManager::BuyFullCourage(uint64_t price) {
  Profile& p = profile();
  if (p.courageBoxCount > 0) {
    StatisticsManager::Instance().currentStatistics.generalStats.generalGeneralStats.courageRefillBoxesUsed += 1;
    p.courageBoxCount -= 1;
    p.playerCourage = MaxCourage();
    Save();
    if (IsMenuScene()) {
      Notify(Change::Courage);
      if (courageCounter_) courageCounter_->StopLifeCounter();
    }
    return;
  }
  p.playerTokens = SaturatingSub(p.playerTokens, price);
  p.playerCourage = MaxCourage();
  Save();
}

void PlayerManager::AddCourageBoxes(int courageBoxes) {
  profile().courageBoxCount = SaturatingAddInt(profile().courageBoxCount, courageBoxes);
  Save();
}

// --- Experience, tokens and batteries ---

void PlayerManager::AddExperience(uint64_t exp) {
  Profile& p = profile();
  p.playerExperience = SaturatingAdd(p.playerExperience, exp);
  p.totalPlayerExperience = SaturatingAdd(p.totalPlayerExperience, exp);
  const PlayerGameData& player = Store().gameObjects().Player();
  const int maxLevel = player.MaxLevel();
  if (p.playerLevel < maxLevel) {
    const int level = player.GetLevelForTotalExperience(p.totalPlayerExperience);
    // 0 means the total has reached the top of the table.
    p.playerLevel = level == 0 ? maxLevel : level;
  }
  Save();
}

void PlayerManager::AddTokens(uint64_t token) {
  profile().playerTokens = SaturatingAdd(profile().playerTokens, token);
  Save();
}

void PlayerManager::AddBatteries(uint64_t batteries) {
  profile().playerBatteries = SaturatingAdd(profile().playerBatteries, batteries);
  Save();
}

void PlayerManager::SpendBatteries(int quantity) {
  if (quantity < 0) quantity = 0;
  profile().playerBatteries = SaturatingSub(profile().playerBatteries, static_cast<uint64_t>(quantity));
  Save();
}

bool PlayerManager::BuyBatteries(uint64_t price) {
  Profile& p = profile();
  p.playerBatteries = SaturatingAdd(p.playerBatteries, 1);
  p.playerTokens = SaturatingSub(p.playerTokens, price);
  Save();
  Notify(Change::Resources);
  return true;
}

// --- Grenades ---

int PlayerManager::ExplosionGrenadeQuantity() const { return profile().explosionGrenadeQuantity; }

void PlayerManager::SetExplosionGrenadeQuantity(int quantity) {
  profile().explosionGrenadeQuantity = ClampStock(quantity, Store().gameObjects().ExplosionGrenades().MaxStock());
  Save();
}

int PlayerManager::EmpGrenadeQuantity() const { return profile().empGrenadeQuantity; }

void PlayerManager::SetEmpGrenadeQuantity(int quantity) {
  profile().empGrenadeQuantity = ClampStock(quantity, Store().gameObjects().EMPGrenades().MaxStock());
  Save();
}

void PlayerManager::SpendEquippedGrenade() {
  Profile& p = profile();
  int32_t& stock = p.equippedGrenadeType == GrenadeType::ExplosionGrenade ? p.explosionGrenadeQuantity
                                                                          : p.empGrenadeQuantity;
  if (stock > 0) stock -= 1;
  Save();
}

void PlayerManager::RefillExplosionGrenadeQuantity() {
  profile().explosionGrenadeQuantity = Store().gameObjects().ExplosionGrenades().MaxStock();
  Save();
}

void PlayerManager::RefillEMPGrenadeQuantity() {
  profile().empGrenadeQuantity = Store().gameObjects().EMPGrenades().MaxStock();
  Save();
}

void PlayerManager::BuyFullExplosionGrenadeQuantity(uint64_t price) {
  profile().playerTokens = SaturatingSub(profile().playerTokens, price);
  RefillExplosionGrenadeQuantity();
}

void PlayerManager::BuyFullEMPGrenadeQuantity(uint64_t price) {
  profile().playerTokens = SaturatingSub(profile().playerTokens, price);
  RefillEMPGrenadeQuantity();
}

// --- Upgrades ---

bool PlayerManager::BuyUpgrade(UpgradeParameterKeys profileLevelKey, uint64_t experiencePrice, uint64_t tokenPrice,
                               uint64_t batteryPrice) {
  // A level past the table has no value: every later reading of the parameter would fail.
  const UpgradeParameterGameData* parameter = Store().upgrades().GetUpgradeParameterByKey(profileLevelKey);
  if (parameter == nullptr || parameter->IsMaxedOut()) return false;

  auto& general = StatisticsManager::Instance().currentStatistics.generalStats.generalGeneralStats;
  general.experienceSpentOnUpgrades += experiencePrice;
  general.batteriesUsed += batteryPrice;

  Profile& p = profile();
  p.playerTokens = SaturatingSub(p.playerTokens, tokenPrice);
  p.playerBatteries = SaturatingSub(p.playerBatteries, batteryPrice);
  // The total stays: spending experience never lowers the level.
  p.playerExperience = SaturatingSub(p.playerExperience, experiencePrice);
  int32_t& level = p.upgradeLevels[static_cast<int32_t>(profileLevelKey)];
  if (level < 1) level = 1;
  level += 1;
  Save();
  Notify(Change::Resources);
  return true;
}

void PlayerManager::WasViewedUpgradeParamByKey(UpgradeParameterKeys key) {
  profile().upgradeParamAttention[static_cast<int32_t>(key)] = true;
}

void PlayerManager::ResetViewedUpgradeParamByKey(UpgradeParameterKeys key) {
  profile().upgradeParamAttention[static_cast<int32_t>(key)] = false;
}

void PlayerManager::ResetViewedUpgradeParamsIfNeeded() {
  const UpgradeData& upgrades = Store().upgrades();
  for (int i = 0; i < EnumMemberCount<UpgradeParameterKeys>(); ++i) {
    const auto key = static_cast<UpgradeParameterKeys>(i);
    const UpgradeParameterGameData* parameter = upgrades.GetUpgradeParameterByKey(key);
    // A parameter that cannot be bought now is marked anew once it becomes affordable again.
    if (parameter == nullptr || !parameter->IsAvailableResourceForUpgrade()) ResetViewedUpgradeParamByKey(key);
  }
}

void PlayerManager::resetAllViewedUpgradeParam() {
  for (int i = 0; i < EnumMemberCount<UpgradeParameterKeys>(); ++i) {
    ResetViewedUpgradeParamByKey(static_cast<UpgradeParameterKeys>(i));
  }
}

// --- Perks ---

void PlayerManager::AddPerkByKey(ProfilePerkKeys key, int count) {
  int32_t& uses = profile().perks[static_cast<int32_t>(key)];
  uses = SaturatingAddInt(uses, count);
  Save();
}

void PlayerManager::AddPerks(int perksCount) {
  Profile& p = profile();
  for (const BasePerkGameData* perk : Store().perks().GetAvailablePerks()) {
    int32_t& uses = p.perks[static_cast<int32_t>(perk->perkKey)];
    uses = SaturatingAddInt(uses, perksCount);
  }
  Save();
}

void PlayerManager::ApplyPerks() {
  Profile& p = profile();
  for (ProfilePerkKeys key : selectedPerks) {
    int32_t& uses = p.perks[static_cast<int32_t>(key)];
    // A perk picked twice, or picked with no use left, must not leave a negative count behind.
    if (uses > 0) uses -= 1;
  }
}

void PlayerManager::WasViewedPerks() {
  Profile& p = profile();
  for (const BasePerkGameData* perk : Store().perks().GetAvailablePerks()) {
    p.perksAttention[static_cast<int32_t>(perk->perkKey)] = true;
  }
}

// --- Stages ---

void PlayerManager::SendStageStartEvents() {
  const Profile& p = profile();
  Analytics::Send("stage_launch", {{"stage_num", int64_t{p.playerStage}}});

  const GameObjectsData& objects = Store().gameObjects();
  if (objects.ExplosionGrenades().IsAvailable() || objects.EMPGrenades().IsAvailable()) {
    Analytics::Send("grenade_equip", {{"grenadetype", std::string(GrenadeTypeName(p.equippedGrenadeType))}});
  }

  AnalyticsValues perks{{"perk_1", std::string("NA")}, {"perk_2", std::string("NA")}, {"perk_3", std::string("NA")}};
  for (std::size_t i = 0; i < selectedPerks.size(); ++i) {
    perks["perk_" + std::to_string(i + 1)] = int64_t{static_cast<int32_t>(selectedPerks[i])};
  }
  Analytics::Send("perks_equip", perks);
}

bool PlayerManager::PlayLevel() {
  host::Engine& engine = host::Engine::Current();
  SceneLoader* loader = engine.services().Find<SceneLoader>();
  const int64_t frame = engine.time().frameCount();
  // Refused before anything is spent while a load is under way (the loading screen shows for a
  // while before the host's load is even asked for), or once a stage was started this frame.
  const bool loading = engine.scenes().loadPending() || (loader != nullptr && loader->IsLoadingScene());
  if (loading || levelRequestedFrame_ == frame) return false;
  levelRequestedFrame_ = frame;
  // The refill clock starts with the first unit spent from a full courage.
  if (IsCourageFull() && courageCounter_) courageCounter_->StartLifeCounter();
  SendStageStartEvents();
  CountReplay();
  ApplyPerks();
  AddCourages(-1);
  if (loader != nullptr) {
    loader->LoadScene(GameSceneType::Level);
  } else {
    // Without the game's scene switcher (tools, tests) the host loads the level in place of the menu.
    engine.scenes().LoadSceneAsync(SceneBuildIndex(GameSceneType::Level));
  }
  return true;
}

void PlayerManager::SetPlayerStage(int stage) {
  profile().playerStage = std::max(1, stage);
  Save();
}

void PlayerManager::CountReplay() {
  Profile& p = profile();
  auto [it, added] = p.countReplay.try_emplace(p.playerStage, 0);
  it->second = SaturatingAddInt(it->second, 1);
  Save();
}

int PlayerManager::MostReplayedLevel() const {
  int bestStage = 0;
  int bestCount = 1;
  // On a tie the entry met later wins; stages enter the map in the order they were first played.
  for (const auto& [stage, count] : profile().countReplay) {
    if (count >= bestCount) {
      bestStage = stage;
      bestCount = count;
    }
  }
  return bestStage;
}

// --- Background and focus ---

void PlayerManager::ScheduleCourageReminders() {
  NotificationService* service = Notifications::Instance().service();
  if (service == nullptr) return;
  service->RemoveCourageNotifications();
  const int courage = profile().playerCourage;
  if (courage <= 1) {
    const int seconds = courageCounter_ ? courageCounter_->FullCourageTime()
                                        : (MaxCourage() - courage) * CourageCounter::kPeriodSeconds;
    service->SendCourageNotification(seconds);
  }
  if (courage == 0) service->SendFirstCourageNotification(SecondsToNextCourage());
}

void PlayerManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  ScheduleCourageReminders();
  // The battle opens its pause panel so that the player comes back to a paused stage.
  Notify(Change::LevelPaused);
}

int PlayerManager::SecondsToNextCourage() const {
  constexpr int period = CourageCounter::kPeriodSeconds;
  const auto& counters = profile().counters;
  const auto it = counters.find(std::string(CounterManager::lifesCounterName));
  host::Engine* engine = host::Engine::TryCurrent();
  if (it == counters.end() || engine == nullptr) return period;
  const int64_t now = engine->clock().NowUnixSeconds();
  const int64_t stamp = static_cast<int64_t>(std::min<uint64_t>(it->second, std::numeric_limits<int64_t>::max()));
  // A clock set back before the stamp earns nothing until it passes the stamp again.
  if (now < stamp) return static_cast<int>(std::min<int64_t>(stamp - now + period, std::numeric_limits<int32_t>::max()));
  return period - static_cast<int>((now - stamp) % period);
}

void PlayerManager::OnProfileReplaced() {
  selectedPerks.clear();
  wasUpdateCounters = false;
  Notify(Change::Courage);
  Notify(Change::Resources);
}

void PlayerManager::OnApplicationFocus(bool focused) {
  // Losing focus is going to the background as far as the reminders go (a desktop window left
  // open behind another one); coming back cancels them, since the game is in front again.
  if (!focused) {
    ScheduleCourageReminders();
    return;
  }
  if (NotificationService* service = Notifications::Instance().service()) service->RemoveCourageNotifications();
}

// --- ProfileSource ---

int PlayerManager::UpgradeLevel(UpgradeParameterKeys key) const {
  const auto& levels = profile().upgradeLevels;
  auto it = levels.find(static_cast<int32_t>(key));
  return it == levels.end() ? 1 : it->second;  // a missing entry reads as the starting level
}

bool PlayerManager::IsPerkSelected(ProfilePerkKeys key) const {
  return std::find(selectedPerks.begin(), selectedPerks.end(), key) != selectedPerks.end();
}

int PlayerManager::PlayerStage() const { return profile().playerStage; }
uint64_t PlayerManager::PlayerExperience() const { return profile().playerExperience; }
uint64_t PlayerManager::PlayerTokens() const { return profile().playerTokens; }
uint64_t PlayerManager::PlayerBatteries() const { return profile().playerBatteries; }

bool PlayerManager::UpgradeParamAttentionSeen(UpgradeParameterKeys key) const {
  const auto& marks = profile().upgradeParamAttention;
  auto it = marks.find(static_cast<int32_t>(key));
  return it != marks.end() && it->second;
}

bool PlayerManager::PerkAttentionSeen(ProfilePerkKeys key) const {
  const auto& marks = profile().perksAttention;
  auto it = marks.find(static_cast<int32_t>(key));
  return it != marks.end() && it->second;
}

}  // namespace vexa
