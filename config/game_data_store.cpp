/*
 * Builds the catalogues from the document and gives access to them afterwards. Load fetches the
 * document and hands its GameData object to Deserialize, which fills local catalogues, checks the
 * upgrades for completeness and then moves everything into the members. Each catalogue is
 * constructed with a reference to this store. ParameterValue and PerkValue go through the
 * accessors, so both throw until loading has finished.
 */
#include "config/game_data_store.h"

#include <stdexcept>

namespace vexa {

GameDataStore::GameDataStore() = default;
GameDataStore::~GameDataStore() = default;

void GameDataStore::Load(const TextLoader& texts) {
  // Checked before any text is read; Deserialize repeats the check because it can also be called
  // directly.
  if (isLoaded()) throw std::logic_error("the game data is already loaded");
  std::optional<JsonValue> doc = RecordReader::LoadDocument(texts, kDocumentPath);
  if (!doc) throw DataError(std::string(kDocumentPath), "", "", "does not exist");
  const RecordReader root(std::string(kDocumentPath), "", *doc, &texts);
  Deserialize(root.Object("GameData"));
}

void GameDataStore::Deserialize(const RecordReader& gameData) {
  if (isLoaded()) throw std::logic_error("the game data is already loaded");
  // Everything is built aside and published at the end, so a fault leaves nothing half-built.
  auto gameObjects = std::make_unique<GameObjectsData>(*this);
  // The members are still null while the catalogues are being built, so code run from here on must
  // not use the store's accessors; they would throw.
  gameObjects->Deserialize(gameData.Object("GameObjectsData"));
  auto upgrades = std::make_unique<UpgradeData>(*this);
  upgrades->Deserialize(gameData, "UpgradeData");
  // Every derived value reads its parameter at the profile's level, and the profile holds a level
  // for every key: a parameter no upgrade object lists would fail at its first reading, mid-stage.
  for (int k = 0; k < EnumMemberCount<UpgradeParameterKeys>(); ++k) {
    const auto key = static_cast<UpgradeParameterKeys>(k);
    if (!upgrades->GetUpgradeParameterByKey(key)) {
      // An empty path gives "UpgradeData"; a path of "GameData" gives "GameData.UpgradeData".
      throw DataError(gameData.document(), gameData.path().empty() ? "UpgradeData" : gameData.path() + ".UpgradeData",
                      "", "lists no parameter " + std::string(EnumName(key)));
    }
  }
  auto enemies = std::make_unique<EnemiesData>(*this);
  enemies->Deserialize(gameData.Object("EnemiesData"));
  auto perks = std::make_unique<PerksData>(*this);
  perks->Deserialize(gameData, "PerksData");
  auto bonuses = std::make_unique<BonusesData>(*this);
  bonuses->Deserialize(gameData, "BonusesData");
  auto battleGear = std::make_unique<BattleGearData>(*this);
  battleGear->Deserialize(gameData, "BattleGearData");

  // Moving a unique_ptr cannot throw, so once this line is reached all six are published.
  // gameObjects_ goes last because isLoaded() tests it alone.
  upgrades_ = std::move(upgrades);
  enemies_ = std::move(enemies);
  perks_ = std::move(perks);
  bonuses_ = std::move(bonuses);
  battleGear_ = std::move(battleGear);
  gameObjects_ = std::move(gameObjects);
}

OrderedJson GameDataStore::Serialize() const {
  OrderedJson obj = OrderedJson::object();
  obj["GameObjectsData"] = gameObjects().Serialize();
  obj["UpgradeData"] = upgrades().Serialize();
  obj["EnemiesData"] = enemies().Serialize();
  obj["PerksData"] = perks().Serialize();
  obj["BonusesData"] = bonuses().Serialize();
  obj["BattleGearData"] = battleGear().Serialize();
  return obj;
}

namespace {

// Turns a reading before loading into an exception instead of a null dereference.
template <class T>
const T& Loaded(const std::unique_ptr<T>& p) {
  if (!p) throw std::logic_error("the game data is not loaded yet");
  return *p;
}

}  // namespace

const GameObjectsData& GameDataStore::gameObjects() const { return Loaded(gameObjects_); }
const UpgradeData& GameDataStore::upgrades() const { return Loaded(upgrades_); }
const EnemiesData& GameDataStore::enemies() const { return Loaded(enemies_); }
const PerksData& GameDataStore::perks() const { return Loaded(perks_); }
const BonusesData& GameDataStore::bonuses() const { return Loaded(bonuses_); }
const BattleGearData& GameDataStore::battleGear() const { return Loaded(battleGear_); }

float GameDataStore::ParameterValue(UpgradeParameterKeys key) const {
  const UpgradeParameterGameData* p = upgrades().GetUpgradeParameterByKey(key);
  // Deserialize refuses a document that leaves out a member, so null here means a key outside the
  // members, such as the count sentinel.
  if (!p) {
    throw DataError(std::string(kDocumentPath), "GameData.UpgradeData", "",
                    "lists no parameter " + std::string(EnumName(key)));
  }
  return p->CurrentValue();
}

float GameDataStore::PerkValue(ProfilePerkKeys key) const { return perks().GetPerkValueByKey(key); }

}  // namespace vexa
