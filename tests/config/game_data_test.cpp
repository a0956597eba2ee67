// The store as a scene component, the start-up display settings, the parameter dump, and the
// shipped documents checked for what the rest of the game relies on.
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "config/enemy_data_manager.h"
#include "config/game_data.h"
#include "config/game_data_parameters.h"
#include "config/game_data_parameters_manager.h"
#include "config/resources_text_loader.h"
#include "host/files.h"
#include "host/game_object.h"
#include "host/test_host.h"
#include "tests/config/fixture_store.h"

namespace vexa {
namespace {

using UK = UpgradeParameterKeys;

// Points the host's resources at the small fixture, so GameData loads those documents. Callers may
// change the returned options before they build a host from them.
host::TestHostOptions FixtureHost() {
  host::TestHostOptions o;
  o.dataDir = testing::FixtureRoot();
  return o;
}

// The screen height is capped by memory and the width shrinks in proportion: with 2048 MB a
// 2960x1440 screen is cut to 720 lines, and 2960 * 720 / 1440 gives 1480. With 4096 MB the cap is
// 1080, which gives 2220.
TEST(StartupDisplay, HeightCapFollowsDeviceMemory) {
  struct Case {
    int memory, width, height, wantWidth, wantHeight;
  };
  // 3584 and 3585 MB mark the step between the two caps: the first still gets 720 lines, the
  // second 1080. The 1280x720 rows show that a screen already within its cap is not enlarged.
  const Case cases[] = {
      {2048, 2960, 1440, 1480, 720},  {4096, 2960, 1440, 2220, 1080}, {3584, 2960, 1440, 1480, 720},
      {3585, 2960, 1440, 2220, 1080}, {2048, 1280, 720, 1280, 720},   {4096, 1280, 720, 1280, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.memory) + " MB " + std::to_string(c.width) + "x" + std::to_string(c.height));
    const host::Resolution r = GameData::StartupResolution(c.memory, c.width, c.height);
    EXPECT_EQ(r.width, c.wantWidth);
    EXPECT_EQ(r.height, c.wantHeight);
    EXPECT_TRUE(r.fullScreen);
    EXPECT_EQ(r.refreshRate, 60);
  }
}

// Creation and loading are two steps. The first Instance() call applies frame rate, vSync and
// resolution at once, while the documents are read in the first frame, so isLoaded() is still
// false in between. Code that needs the catalogues earlier has to call Load() itself, as the next
// test does.
TEST(GameDataComponent, AppliesDisplaySettingsOnCreationAndLoadsOnItsFirstFrame) {
  host::TestHostOptions o = FixtureHost();
  o.systemMemoryMB = 2048;
  o.screenWidth = 2960;
  o.screenHeight = 1440;
  host::TestHost host(o);
  GameData& data = GameData::Instance();
  EXPECT_EQ(data.gameObject().Name(), "(singleton) VEXA.GameData");
  EXPECT_EQ(&GameData::Instance(), &data);
  EXPECT_EQ(host.display().targetFrameRate(), 60);
  EXPECT_EQ(host.display().vSyncCount(), 0);
  ASSERT_TRUE(host.display().requestedResolution());
  // The 2048 MB row of the table above, now requested from the display by the component.
  EXPECT_EQ(host.display().requestedResolution()->width, 1480);
  EXPECT_EQ(host.display().requestedResolution()->height, 720);
  EXPECT_FALSE(data.isLoaded());

  host.Frames(1);
  ASSERT_TRUE(data.isLoaded());
  EXPECT_FLOAT_EQ(data.gameObjects().Gun().Damage(), 10.0f);
  EXPECT_EQ(data.gameObject().scene(), host::World::kPersistentScene);
}

// A second Load() on a loaded store throws, so the component must notice in its first frame that
// the data is already there. The unchanged address shows that the records were kept, and the scene
// check that the rest of the start still ran.
TEST(GameDataComponent, LoadedEarlyByAnotherManagerStartsWithoutLoadingAgain) {
  host::TestHost host(FixtureHost());
  GameData& data = GameData::Instance();
  data.Load();
  const auto* gun = &data.gameObjects().Gun();
  host.Frames(2);
  EXPECT_EQ(&data.gameObjects().Gun(), gun);
  EXPECT_EQ(data.gameObject().scene(), host::World::kPersistentScene);
}

// The switch is changed inside the template's builder, after AddComponent has returned. A
// component that read it while being added would still see the default and leave the log on.
TEST(GameDataComponent, LogSwitchIsAppliedOnCreation) {
  host::TestHost host(FixtureHost());
  host::GameObject::Instantiate(host::ObjectTemplate(
      "store", [](host::GameObject& o) { o.AddComponent<GameData>().logEnabled = false; }));
  EXPECT_FALSE(host.log().enabled());
}

// Save() writes GameData.json into the current working directory, so the test moves into the
// host's temporary folder for the call.
TEST(GameDataComponent, SaveWritesTheCataloguesUnderOneKey) {
  host::TestHost host(FixtureHost());
  GameData& data = GameData::Instance();
  host.Frames(1);
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(host.tempDir());
  std::string error;
  const bool saved = data.Save(&error);
  const auto text = host::ReadFile(host.tempDir() / "GameData.json");
  // The old directory is restored before the first ASSERT, because a failing ASSERT leaves the
  // function and later tests would run in the wrong folder.
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(saved) << error;
  ASSERT_TRUE(text);
  const auto doc = nlohmann::ordered_json::parse(*text);
  ASSERT_EQ(doc.size(), 1u);
  EXPECT_EQ(doc["GameData"], data.Serialize());
  // The text holds no line break at all, not even at its end.
  EXPECT_EQ(text->find('\n'), std::string::npos);  // compact
}

// The profile is attached before the manager's first Instance() call because the entries are
// checked right after it, with no frame in between: the perk has to be in force when they are
// built.
TEST(EnemyDataManagerTest, BuildsOneEntryPerClassWithPerksAndTemplates) {
  host::TestHost host(FixtureHost());
  GameData& data = GameData::Instance();
  host.Frames(1);
  FixedProfileSource profile;
  profile.Select(ProfilePerkKeys::EnemyHPDownPerkKey);  // 0.1 in the fixture
  data.SetProfileSource(&profile);
  EnemyDataManager& m = EnemyDataManager::Instance();
  ASSERT_EQ(m.enemiesData.size(), 12u);
  const EnemyData& strong = m.enemiesData.at(EnemyClass::strongWalker);
  EXPECT_FLOAT_EQ(strong.hp, 180.0f);
  EXPECT_EQ(strong.type, EnemyType::ground);
  EXPECT_EQ(strong.enemyTemplate, &m.strongEnemyTemplate);
  const EnemyData& weak = m.enemiesData.at(EnemyClass::weakWalker);
  EXPECT_EQ(weak.experience, 25u);
  EXPECT_EQ(weak.availableFromStage, 1);
  EXPECT_FLOAT_EQ(weak.damage, 5.0f);
  std::set<const host::ObjectTemplate*> shooterTemplates;
  // Classes 3 to 11 are the shooters, and the remainder by 3 gives their weight: 0 weak, 1 medium,
  // 2 strong. Class 5, for example, has remainder 2 and must use one of the two strong templates.
  for (int i = 3; i < 12; ++i) {
    const EnemyData& d = m.enemiesData.at(static_cast<EnemyClass>(i));
    EXPECT_EQ(d.type, EnemyType::ranged);
    const int w = i % 3;
    const host::ObjectTemplate* allowed[][2] = {{&m.weakEnemyTemplate, &m.weakEnemy},
                                                {&m.mediumEnemyTemplate, &m.mediumEnemy},
                                                {&m.strongEnemyTemplate, &m.strongEnemy}};
    EXPECT_TRUE(d.enemyTemplate == allowed[w][0] || d.enemyTemplate == allowed[w][1]) << i;
    shooterTemplates.insert(d.enemyTemplate);
  }
  // Three weights with one fixed template each would give at most 3 different pointers, so a
  // fourth proves that some weight used both of its templates.
  EXPECT_GT(shooterTemplates.size(), 3u);  // both templates of a weight get picked
  // The profile is a local that dies before the host does, so the store must let go of it first.
  data.SetProfileSource(nullptr);
}

// The last 84 lines are the enemies: 12 classes with 7 values each. Everything before them comes
// from the other records, and a sample of labels is checked for their relative order.
TEST(GameDataParametersDump, LinesInRecordOrderThenSevenPerEnemyClass) {
  testing::LoadedFixture f;
  f.Load();
  const auto lines = GameDataParameterLines(*f.store);
  // Also guards the subtraction of 84 below, which would wrap around on a shorter list because
  // sizes are unsigned.
  ASSERT_GT(lines.size(), 84u);
  EXPECT_EQ(lines.front(), (std::pair<std::string, std::string>{"Gun Reload Time", "1.8"}));
  // Gives the position of the first line with this label, or -1 if there is none.
  auto find = [&](const std::string& label) -> std::ptrdiff_t {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].first == label) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  };
  const char* order[] = {"Gun Damage", "Rifle Fire Rate", "Rocket Launcher Clip Size", "EMP Grenades Max Stock",
                         "Explosion Grenades Damage", "Mesh Glasses Charge Speed", "Generator Energy Capacity",
                         "Batteries Price", "Barrier Shock Guns Energy Requirements", "Drone Coverage Area",
                         "Jack Token Boost", "Air Support Damage", "Battering Ram Ram Distance",
                         "EMP Field Effect Duration", "Weak Walker Damage"};
  // Starting at -1 makes an absent label fail even in first place, since -1 is not greater than
  // -1.
  std::ptrdiff_t last = -1;
  for (const char* label : order) {
    const std::ptrdiff_t at = find(label);
    EXPECT_GT(at, last) << label;
    last = at;
  }
  EXPECT_EQ(lines[static_cast<std::size_t>(find("Gun Damage"))].second, "10");
  EXPECT_EQ(lines[static_cast<std::size_t>(find("Rifle Fire Rate"))].second, "16");
  const std::size_t enemies = lines.size() - 84;
  EXPECT_EQ(lines[enemies].first, "Weak Walker Damage");
  const char* seven[] = {"Damage", "Movement Speed", "Attack Speed", "Attack Range", "HP", "Experience", "Tokens"};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(lines[enemies + static_cast<std::size_t>(k)].first, std::string("Weak Walker ") + seven[k]);
  // Experience is the sixth of the seven, so it sits at offset 5; 25 is the same value the enemy
  // manager test finds for the weak walker.
  EXPECT_EQ(lines[enemies + 5].second, "25");
  EXPECT_EQ(lines.back().first, "Strong Rocket Shooter Tokens");
}

// Both components exist before the single frame runs, and that one frame must be enough to load
// the data and write the file.
TEST(GameDataParametersDump, ManagerWritesTheFileIntoThePersistentFolder) {
  host::TestHost host(FixtureHost());
  GameData::Instance();
  GameDataParametersManager::Instance();
  host.Frames(1);
  const auto text = host::ReadFile(host.application().persistentDataPath() / "GameDataParameters.csv");
  ASSERT_TRUE(text);
  // rfind with start position 0 can match only at the very beginning, so this tests the first line
  // of the file.
  EXPECT_EQ(text->rfind("Gun Reload Time,1.8\n", 0), 0u);
  // The line breaks on both sides make it a complete line, so a longer label or a value such as
  // 120 would not match.
  EXPECT_NE(text->find("\nStrong Rocket Shooter Tokens,12\n"), std::string::npos);
}

// --- the shipped documents ---

class ShippedData : public ::testing::Test {
 protected:
  // Loads the real documents straight into a store, with no host or scene. If that throws, the
  // fatal failure in SetUp keeps the test body from running on an empty store.
  void SetUp() override {
    ASSERT_NO_THROW(store.Load(ResourcesTextLoader(resources))) << "the shipped documents do not load";
  }
  host::Resources resources{VEXA_SOURCE_DATA_DIR};
  GameDataStore store;
};

// Listings are counted first and then checked against the whole enumeration, so both a parameter
// listed twice and one listed nowhere are found; the map answers 0 for a key it has not seen.
TEST_F(ShippedData, EveryParameterIsListedOnceWithATable) {
  std::map<UK, int> listed;
  for (const auto& type : store.upgrades().upgradeTypes()) {
    for (const auto& object : type.upgradeObjects()) {
      for (const auto& p : object.upgradeParams()) ++listed[p.key];
    }
  }
  for (int k = 0; k < EnumMemberCount<UK>(); ++k) {
    const UK key = static_cast<UK>(k);
    SCOPED_TRACE(std::string(EnumName(key)));
    EXPECT_EQ(listed[key], 1);
    const UpgradeParameterGameData* p = store.upgrades().GetUpgradeParameterByKey(key);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->parameterValues().empty()) << p->tableDocument();
  }
  EXPECT_EQ(store.upgrades().upgradeTypes().size(), 5u);
}

// The tables are parsed again from their raw text because the spelling is lost once they are
// loaded. A stage written 3.0 would load without complaint and read as stage 0, so the mistake
// would otherwise stay silent.
TEST_F(ShippedData, IntegerFormKeysAreWrittenAsIntegers) {
  for (int k = 0; k < EnumMemberCount<UK>(); ++k) {
    const UpgradeParameterGameData* p = store.upgrades().GetUpgradeParameterByKey(static_cast<UK>(k));
    ASSERT_NE(p, nullptr);
    const auto text = resources.Text(p->tableDocument());
    ASSERT_TRUE(text) << p->tableDocument();
    const JsonValue doc = JsonValue::Parse(*text);
    const auto& entries = doc.Find("parameters")->array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      for (const char* key : {"minStage", "exp", "tokens", "batt"}) {
        EXPECT_EQ(entries[i].Find(key)->number().integer.kind, JsonIntegerForm::Kind::Exact)
            << p->tableDocument() << " parameters[" << i << "]." << key;
      }
    }
  }
}

// Size, smallest and largest together rule out gaps: as many different levels as the maximum, all
// between 1 and that maximum, must be all of them. Levels 1, 2 and 4 would give size 3 but a
// largest of 4.
TEST_F(ShippedData, LevelTableRunsFromOneWithoutGaps) {
  const auto text = resources.Text(PlayerGameData::kLevelTablePath);
  ASSERT_TRUE(text);
  std::set<int> levels;
  const JsonValue doc = JsonValue::Parse(*text);
  for (const JsonValue& e : doc.Find("parameters")->array()) {
    levels.insert(static_cast<int>(e.Find("level")->number().value));
  }
  const int max = store.gameObjects().Player().MaxLevel();
  // Ensures that the set is compared with a real level count; an empty table could not meet the
  // checks below, and dereferencing begin() needs at least one level.
  ASSERT_GT(max, 1);
  EXPECT_EQ(levels.size(), static_cast<std::size_t>(max));
  EXPECT_EQ(*levels.begin(), 1);
  EXPECT_EQ(*levels.rbegin(), max);
}

TEST_F(ShippedData, CataloguesHoldWhatTheGameReliesOn) {
  const auto& perks = store.perks().perks();
  ASSERT_EQ(perks.size(), 24u);
  // The position in the list must equal the key's number, so that a perk can be looked up by using
  // its key as an index.
  for (std::size_t i = 0; i < perks.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(perks[i].perkKey), i) << "perk " << i;

  const UpgradeParameterGameData* mining =
      store.upgrades().GetUpgradeParameterByKey(UK::MiningEquipmentTokensGenerationSpeedKey);
  ASSERT_NE(mining, nullptr);
  // Each level's entry is checked, not just the one a new player starts with.
  for (const UpgradeParameter& e : mining->parameterValues()) EXPECT_GE(e.value, 1.0f);

  // A set counts different types, so a repeated type cannot stand in for an absent one.
  std::set<BattleGearType> gear;
  for (const auto& g : store.battleGear().GetBattleGearGameData()) gear.insert(g.type);
  EXPECT_EQ(gear.size(), 4u);

  // The spawner needs the weakest class from stage 1 and the classes in stage order.
  const auto& enemies = store.enemies().AllEnemy();
  EXPECT_EQ(enemies.front()->availableFromStage, 1);
  for (std::size_t i = 1; i < enemies.size(); ++i) {
    EXPECT_LE(enemies[i - 1]->availableFromStage, enemies[i]->availableFromStage) << "class " << i;
  }
}

// No profile source is attached here, so the values are read at the starting levels. The dump is
// used as a convenient way to call a large number of the derived getters at once.
TEST_F(ShippedData, EveryDerivedValueAnswersAtTheStartingLevels) {
  EXPECT_NO_THROW(GameDataParameterLines(store));
  // A stock below the clip reads as unlimited ammunition, at every level pair the player can reach.
  const auto* rifleStock = store.upgrades().GetUpgradeParameterByKey(UK::RifleMaxAmmoStockKey);
  const auto* rifleClip = store.upgrades().GetUpgradeParameterByKey(UK::RifleClipSizeKey);
  ASSERT_TRUE(rifleStock && rifleClip);
  // The worst pair of levels: the smallest stock, at level 1, against the largest clip, at the top
  // of its table. If this pair holds, the pairs between them hold too as long as both tables rise.
  EXPECT_GE(rifleStock->parameterValues().front().value, rifleClip->parameterValues().back().value);
  // The launcher's clip is not among the upgrade readings listed further down, so its stock is
  // compared at the starting level.
  EXPECT_GE(store.gameObjects().RocketLauncher().MaxAmmoCapacity(), store.gameObjects().RocketLauncher().ClipSize());
}

// Each derived value reads its own parameter: with one parameter at its top level and every other at
// level 1, every reading equals its own table's entry, computed here from the tables, so a record that
// reads another parameter's key shows as a wrong value (the shipped tables rise along their levels).
TEST_F(ShippedData, EveryDerivedValueReadsItsOwnParameter) {
  using G = GameObjectsData;
  // Ties one getter to the parameter it must read and says how to compute the expected value from
  // that parameter's table entry.
  struct Reading {
    const char* name;
    UK key;
    std::function<double(const G&)> read;
    // Takes precedence over scale: the check below truncates the bare entry, so a getter that both
    // scales and truncates would need a change there.
    bool whole = false;                                        // an int reading truncates the entry
    // Multiplied into the table entry; the default leaves it as it is. Rifle.FireRate, for
    // instance, is expected to be the AmmoFireRateKey entry times the rifle record's own fireRate.
    std::function<double(const G&)> scale = [](const G&) { return 1.0; };  // a record's own factor
  };
  // A new upgrade parameter needs a row here. Several rows may share a key: AmmoFireRateKey feeds
  // the rifle, the rocket launcher and the ammo record, and all three must move when it is raised.
  const std::vector<Reading> readings = {
      {"Gun.Damage", UK::GunDamageKey, [](const G& g) { return g.Gun().Damage(); }},
      {"Gun.ClipSize", UK::GunClipSizeKey, [](const G& g) { return g.Gun().ClipSize(); }, true},
      {"Gun.CriticalDamageChance", UK::GunCriticalDamageKey, [](const G& g) { return g.Gun().CriticalDamageChance(); }},
      {"Rifle.Damage", UK::RifleDamageKey, [](const G& g) { return g.Rifle().Damage(); }},
      {"Rifle.ClipSize", UK::RifleClipSizeKey, [](const G& g) { return g.Rifle().ClipSize(); }, true},
      {"Rifle.CriticalDamageChance", UK::RifleCriticalDamageKey, [](const G& g) { return g.Rifle().CriticalDamageChance(); }},
      {"Rifle.MaxAmmoCapacity", UK::RifleMaxAmmoStockKey, [](const G& g) { return g.Rifle().MaxAmmoCapacity(); }, true},
      {"Rifle.FireRate", UK::AmmoFireRateKey, [](const G& g) { return g.Rifle().FireRate(); }, false,
       [](const G& g) { return g.Rifle().fireRate; }},
      {"Rocket.Damage", UK::RocketDamageKey, [](const G& g) { return g.RocketLauncher().Damage(); }},
      {"Rocket.DamageRadius", UK::RocketDamageRadiusKey, [](const G& g) { return g.RocketLauncher().DamageRadius(); }},
      {"Rocket.CriticalDamageChance", UK::RocketCriticalDamageKey,
       [](const G& g) { return g.RocketLauncher().CriticalDamageChance(); }},
      {"Rocket.MaxAmmoCapacity", UK::RocketMaxAmmoStockKey, [](const G& g) { return g.RocketLauncher().MaxAmmoCapacity(); },
       true},
      {"Rocket.FireRate", UK::AmmoFireRateKey, [](const G& g) { return g.RocketLauncher().FireRate(); }, false,
       [](const G& g) { return g.RocketLauncher().fireRate; }},
      {"Ammo.PushBackForceBoost", UK::AmmoPushBackForceBoostKey, [](const G& g) { return g.Ammo().PushBackForceBoost(); }},
      {"Ammo.FireRate", UK::AmmoFireRateKey, [](const G& g) { return g.Ammo().FireRate(); }},
      {"Ammo.ReloadSpeedBoost", UK::AmmoReloadSpeedBoostKey, [](const G& g) { return g.Ammo().ReloadSpeedBoost(); }},
      {"Ammo.HotAreaBoost", UK::AmmoHotAreaBoostKey, [](const G& g) { return g.Ammo().HotAreaBoost(); }},
      {"EMPGrenades.StopTime", UK::EmpGrenadesStopTimeKey, [](const G& g) { return g.EMPGrenades().StopTime(); }},
      {"EMPGrenades.EMPFieldSpread", UK::EmpGrenadesEMPFieldSpreadKey, [](const G& g) { return g.EMPGrenades().EMPFieldSpread(); }},
      {"EMPGrenades.MaxStock", UK::EmpGrenadesMaxAmmoStockKey, [](const G& g) { return g.EMPGrenades().MaxStock(); }, true},
      {"ExplosionGrenades.Damage", UK::ExplosionGrenadesDamageKey, [](const G& g) { return g.ExplosionGrenades().Damage(); }},
      {"ExplosionGrenades.DamageRadius", UK::ExplosionGrenadesDamageRadiusKey,
       [](const G& g) { return g.ExplosionGrenades().DamageRadius(); }},
      {"ExplosionGrenades.MaxStock", UK::ExplosionGrenadesMaxAmmoStockKey,
       [](const G& g) { return g.ExplosionGrenades().MaxStock(); }, true},
      {"MeshGlasses.ChargeSpeed", UK::MeshGlassesChargeRateKey, [](const G& g) { return g.MeshGlasses().ChargeSpeed(); }},
      {"MeshGlasses.DischargeSpeed", UK::MeshGlassesDischargeRateKey, [](const G& g) { return g.MeshGlasses().DischargeSpeed(); }},
      {"MeshGlasses.ChargeCapacity", UK::MeshGlassesMaxChargeCapacityKey, [](const G& g) { return g.MeshGlasses().ChargeCapacity(); }},
      {"Mining.TokensGenerationSpeed", UK::MiningEquipmentTokensGenerationSpeedKey,
       [](const G& g) { return g.MiningEquipment().TokensGenerationSpeed(); }},
      {"Mining.WalletCapacity", UK::MiningEquipmentWalletCapacityKey, [](const G& g) { return g.MiningEquipment().WalletCapacity(); }},
      {"Generator.EnergyRecoverySpeed", UK::GeneratorEnergyRecoveryRateKey,
       [](const G& g) { return g.Generator().EnergyRecoverySpeed(); }},
      {"Generator.EnergyDepletionSpeed", UK::GeneratorEnergyDepletionRateKey,
       [](const G& g) { return g.Generator().EnergyDepletionSpeed(); }},
      {"Generator.EnergyCapacity", UK::GeneratorEnergyCapacityKey, [](const G& g) { return g.Generator().EnergyCapacity(); }},
      {"Batteries.EnergyCapacity", UK::BatteriesEnergyCapacityKey, [](const G& g) { return g.Batteries().EnergyCapacity(); }},
      {"Batteries.Price", UK::BatteriesPriceKey, [](const G& g) { return g.Batteries().Price(); }, true},
      {"Barrier.BarrierDefense", UK::DefenceBarrierDefenseKey, [](const G& g) { return g.Barrier().BarrierDefense(); }},
      {"Barrier.ShockGunsDamage", UK::DefenceShockGunsDamageKey, [](const G& g) { return g.Barrier().ShockGunsDamage(); }},
      {"Barrier.ShockGunsEnergyRequirements", UK::DefenceShockGunsEnergyRequirementsKey,
       [](const G& g) { return g.Barrier().ShockGunsEnergyRequirements(); }},
      {"SupportingGuns.MaxAmmoCapacity", UK::SupportingGunsMaxAmmoCapacityKey,
       [](const G& g) { return g.SupportingGuns().MaxAmmoCapacity(); }},
      {"SupportingGuns.Damage", UK::SupportingGunsDamageKey, [](const G& g) { return g.SupportingGuns().Damage(); }},
      {"SupportingGuns.FireRate", UK::SupportingGunsFireRateKey, [](const G& g) { return g.SupportingGuns().FireRate(); }},
      {"SupportingGuns.CoverageArea", UK::SupportingGunsCoverageAreaKey, [](const G& g) { return g.SupportingGuns().CoverageArea(); }},
      {"Player.CriticalDamage", UK::JackCriticalDamageBoostKey, [](const G& g) { return g.Player().CriticalDamage(); }},
      {"Player.ExperienceBoost", UK::JackExperienceBoostKey, [](const G& g) { return g.Player().ExperienceBoost(); }},
      {"Player.TokenBoost", UK::JackTokensBoostKey, [](const G& g) { return g.Player().TokenBoost(); }},
      {"Player.MaxAdrenalinDuration", UK::JackAdrenalineBoostKey, [](const G& g) { return g.Player().MaxAdrenalinDuration(); }},
      {"Player.PushBackForceBoost", UK::AmmoPushBackForceBoostKey, [](const G& g) { return g.Player().PushBackForceBoost(); }},
      {"AirSupport.DamageArea", UK::AirSupportDamageAreaKey, [](const G& g) { return g.AirSupport().DamageArea(); }},
      {"AirSupport.Damage", UK::AirSupportDamageBoostKey, [](const G& g) { return g.AirSupport().Damage(); }},
      {"AirSupport.EnergyConsumption", UK::AirSupportEnergyConsumptionKey, [](const G& g) { return g.AirSupport().EnergyConsumption(); }},
      {"AirSupport.CooldownRate", UK::AirSupportCooldownRateKey, [](const G& g) { return g.AirSupport().CooldownRate(); }},
      {"BatteringRam.AreaWidth", UK::BatteringRamAreaBoostKey, [](const G& g) { return g.BatteringRam().AreaWidth(); }},
      {"BatteringRam.RamDistance", UK::BatteringRamRamBoostKey, [](const G& g) { return g.BatteringRam().RamDistance(); }},
      {"BatteringRam.EnergyConsumption", UK::BatteringRamEnergyConsumptionKey,
       [](const G& g) { return g.BatteringRam().EnergyConsumption(); }},
      {"BatteringRam.CooldownRate", UK::BatteringRamCooldownRateKey, [](const G& g) { return g.BatteringRam().CooldownRate(); }},
      {"EMPField.AreaRadius", UK::EmpFieldAreaBoostKey, [](const G& g) { return g.EMPField().AreaRadius(); }},
      {"EMPField.EffectDuration", UK::EmpFieldEffectDurationKey, [](const G& g) { return g.EMPField().EffectDuration(); }},
      {"EMPField.EnergyConsumption", UK::EmpFieldEnergyConsumptionKey, [](const G& g) { return g.EMPField().EnergyConsumption(); }},
      {"EMPField.CooldownRate", UK::EmpFieldCooldownRateKey, [](const G& g) { return g.EMPField().CooldownRate(); }},
  };
  // Collects the keys in use, so that a parameter added to the enumeration without a row above
  // fails here instead of going untested.
  std::set<UK> covered;
  for (const Reading& r : readings) covered.insert(r.key);
  EXPECT_EQ(covered.size(), static_cast<std::size_t>(EnumMemberCount<UK>())) << "a parameter without a reading here";

  // Levels count from 1 and the table from 0, hence the minus one. With at(), a level outside the
  // table throws instead of reading past its end.
  auto entry = [&](UK key, int level) {
    return static_cast<double>(store.upgrades().GetUpgradeParameterByKey(key)->parameterValues().at(level - 1).value);
  };
  // Fetched once before the loop: the records ask the attached profile source when a getter is
  // called, so the same reference follows each change of levels.
  const GameObjectsData& g = store.gameObjects();
  // Counts the parameters whose top entry differs from the first. A flat table gives the same
  // value at both levels and proves nothing, so at least three quarters of them must differ.
  int rising = 0;
  for (int k = 0; k < EnumMemberCount<UK>(); ++k) {
    const UK raised = static_cast<UK>(k);
    // The number of table entries is also the top level, so a table of 10 entries is tested at
    // level 10.
    const int top = static_cast<int>(store.upgrades().GetUpgradeParameterByKey(raised)->parameterValues().size());
    rising += entry(raised, top) != entry(raised, 1);
    // New for each round, so that one parameter alone is raised and the others answer at level 1.
    // The store keeps the address, so the next round has to attach its own source before anything
    // is read.
    FixedProfileSource levels;
    levels.SetLevel(raised, top);
    store.SetProfileSource(&levels);
    for (const Reading& r : readings) {
      // With GunDamageKey raised, Gun.Damage must give the last entry of its table while
      // Gun.ClipSize must still give its first. A getter that reads a neighbour's key therefore
      // fails in one of the two rounds concerned.
      const int level = r.key == raised ? top : 1;
      double want = entry(r.key, level) * r.scale(g);
      if (r.whole) want = std::trunc(entry(r.key, level));
      // The tolerance is relative above 1 and fixed below it: a value of 5000 may be off by 0.5, a
      // value of 0.2 by 0.0001. That leaves room for float arithmetic in the getters.
      EXPECT_NEAR(r.read(g), want, 1e-4 * std::max(1.0, std::fabs(want)))
          << r.name << " with " << EnumName(raised) << " at its top level " << top;
    }
  }
  // The last round's source is gone once the loop ends, so the store must not keep its address.
  store.SetProfileSource(nullptr);
  // Without rising tables the check above could not tell the parameters apart.
  EXPECT_GE(rising, EnumMemberCount<UK>() * 3 / 4);
}

// Content that breaks a formula only shows at the levels a player grows into, so every derived value
// is read at the top of every table as well, with and without every perk selected.
TEST_F(ShippedData, DerivedValuesStaySoundFromTheFirstLevelsToTheTop) {
  // Each parameter at the last entry of its own table. The tables may differ in length, so there
  // is no common top level to use.
  FixedProfileSource top;
  for (int k = 0; k < EnumMemberCount<UK>(); ++k) {
    const UK key = static_cast<UK>(k);
    top.SetLevel(key, static_cast<int>(store.upgrades().GetUpgradeParameterByKey(key)->parameterValues().size()));
  }
  // Nothing is set, so each parameter answers at level 1.
  FixedProfileSource first;
  // Two profiles, each without and with all perks, give four passes over the same checks.
  for (FixedProfileSource* profile : {&first, &top}) {
    for (bool perks : {false, true}) {
      SCOPED_TRACE(std::string(profile == &top ? "top levels" : "first levels") + (perks ? ", every perk" : ""));
      // Both passes of a profile share one object, so the selection is emptied first and does not
      // depend on which pass ran before.
      profile->selectedPerks.clear();
      if (perks) {
        for (int p = 0; p < EnumMemberCount<ProfilePerkKeys>(); ++p) profile->Select(static_cast<ProfilePerkKeys>(p));
      }
      store.SetProfileSource(profile);
      for (const auto& [label, text] : GameDataParameterLines(store)) {
        // The printed text is read back, so the check covers what the dump shows. Text such as
        // "inf" or "nan" converts without an error and is then caught by isfinite.
        const float v = std::stof(text);
        EXPECT_TRUE(std::isfinite(v) && v >= 0.0f) << label << " = " << text;
      }
      const GameObjectsData& g = store.gameObjects();
      // The casts to the common base give the list a single element type, so one loop can check
      // all three weapons.
      for (const PlayerWeapon* w : {static_cast<const PlayerWeapon*>(&g.Gun()), static_cast<const PlayerWeapon*>(&g.Rifle()),
                                    static_cast<const PlayerWeapon*>(&g.RocketLauncher())}) {
        EXPECT_GT(w->ReloadTime(), 0.0f);
        // The zone's ends are fractions of the reload, so they must lie between 0 and 1. The
        // strict comparison two lines down also excludes a zone of no width, which a player could
        // not hit.
        EXPECT_GE(w->MinReloadHotZoneLocation(), 0.0f);
        EXPECT_LE(w->MaxReloadHotZoneLocation(), 1.0f);
        EXPECT_LT(w->MinReloadHotZoneLocation(), w->MaxReloadHotZoneLocation());
      }
      // A requirement of 1 or more makes a zap free or even pay energy back.
      EXPECT_LT(g.Barrier().ShockGunsEnergyRequirements(), 1.0f);
      // The shipped tables are already held to at least 1 above; this repeats the bound for the
      // derived value, where perks may also have a say.
      EXPECT_GE(g.MiningEquipment().TokensGenerationSpeed(), 1.0f);
      EXPECT_GT(g.Rifle().FireRate(), 0.0f);
      EXPECT_GT(g.SupportingGuns().FireRate(), 0.0f);
      EXPECT_GT(g.Generator().EnergyCapacity(), 0.0f);
      for (const BaseEnemyGameData* e : store.enemies().AllEnemy()) {
        // Read with each perk selected as well, including the one that lowers enemy hit points, so
        // that no enemy can start out dead.
        EXPECT_GT(e->HitPoints(), 0.0f);
        EXPECT_GT(e->attackSpeed, 0.0f);
      }
    }
  }
  // Both profiles are locals of this test, while the store belongs to the fixture and lives
  // longer.
  store.SetProfileSource(nullptr);
}

}  // namespace
}  // namespace vexa
