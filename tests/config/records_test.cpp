// Derived values of the catalogue records at given levels and perks, read from the fixture.
#include <set>

#include <gtest/gtest.h>

#include "config/game_data_store.h"
#include "tests/config/fixture_store.h"

namespace vexa {
namespace {

using testing::LoadedFixture;
using UK = UpgradeParameterKeys;
using PK = ProfilePerkKeys;

// Each test starts with its own fixture, loaded from the game-data files on disk through the
// overlay. A test changes the profile (level, stage, perk, resources) and then reads a value from
// the store's records, which work it out from the profile at that moment. Tests that need other
// documents build a second LoadedFixture, edit its texts and only then call Load.
class RecordsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so perks, levels and seen marks set in
  // one test never reach the next.
  void SetUp() override { f.Load(); }
  const GameObjectsData& g() const { return f.store->gameObjects(); }
  FixedProfileSource& profile() { return f.profile; }
  // Load hands the store a pointer to this object's profile, so a loaded fixture must stay where
  // it is: moving it would leave the store reading the profile of the old object.
  LoadedFixture f;
};

// One row of the perk table. The reading is kept as a function rather than a number so that the
// same expression can be evaluated twice, before and after the perk is selected.
struct PerkCase {
  const char* name;
  PK perk;
  // The generic lambdas in the table take their parameter as the const store, so a row can use
  // only const accessors.
  std::function<float(const GameDataStore&)> read;
  float withoutPerk;
  float withPerk;
};

// Every fixture parameter without a table of its own is 2.0, and the perks are 0.25 (reload 0.15,
// enemy HP 0.1), so each row shows both the parameter and which way its perk pushes.
TEST_F(RecordsTest, DerivedValuesWithAndWithoutTheirPerk) {
  // A perk acts as a factor of one plus or one minus its value. Gun damage goes from 10 to 10 *
  // 1.25 = 12.5, a cooldown from 2 to 2 * 0.75 = 1.5, and enemy HP from 200 to 200 * 0.9 = 180.
  // Reload time starts at 1.8, the record's 2.0 times the ammo boost of 0.9, and its perk makes it
  // 1.8 * 0.85 = 1.53.
  const PerkCase cases[] = {
      {"gun damage", PK::GunDamageBoostPerkKey, [](auto& s) { return s.gameObjects().Gun().Damage(); }, 10.0f, 12.5f},
      {"gun crit", PK::CriticalHitsRateBoostPerkKey, [](auto& s) { return s.gameObjects().Gun().CriticalDamageChance(); }, 2.0f, 2.5f},
      {"rifle damage", PK::RifleDamageBoostPerkKey, [](auto& s) { return s.gameObjects().Rifle().Damage(); }, 6.0f, 7.5f},
      {"rocket damage", PK::RocketDamageBoostPerkKey, [](auto& s) { return s.gameObjects().RocketLauncher().Damage(); }, 2.0f, 2.5f},
      {"reload time", PK::ReloadSpeedBoostPerkKey, [](auto& s) { return s.gameObjects().Gun().ReloadTime(); }, 1.8f, 1.53f},
      {"mesh discharge", PK::MeshGlassesEnergyDrainSlowdownPerkKey, [](auto& s) { return s.gameObjects().MeshGlasses().DischargeSpeed(); }, 2.0f, 1.5f},
      {"energy recovery is boosted", PK::EnergyRecoveryRateBoostPerkKey, [](auto& s) { return s.gameObjects().Generator().EnergyRecoverySpeed(); }, 2.0f, 2.5f},
      {"energy capacity", PK::EnergyCapacityBoostPerkKey, [](auto& s) { return s.gameObjects().Generator().EnergyCapacity(); }, 2.0f, 2.5f},
      {"battery energy", PK::BatteriesEnergyCapacityBoostPerkKey, [](auto& s) { return s.gameObjects().Batteries().EnergyCapacity(); }, 2.0f, 2.5f},
      {"barrier", PK::BarrierDefenseBoostPerkKey, [](auto& s) { return s.gameObjects().Barrier().BarrierDefense(); }, 2.0f, 2.5f},
      {"drone reach", PK::MachineGunsAttackRangeBoostPerkKey, [](auto& s) { return s.gameObjects().SupportingGuns().CoverageArea(); }, 2.0f, 2.5f},
      {"air damage", PK::AbilitiesDamageDurationBoostPerkKey, [](auto& s) { return s.gameObjects().AirSupport().Damage(); }, 2.0f, 2.5f},
      {"ram width", PK::AbilitiesDamageDurationBoostPerkKey, [](auto& s) { return s.gameObjects().BatteringRam().AreaWidth(); }, 2.0f, 2.5f},
      {"ram distance", PK::AbilitiesDamageDurationBoostPerkKey, [](auto& s) { return s.gameObjects().BatteringRam().RamDistance(); }, 2.0f, 2.5f},
      {"field duration", PK::AbilitiesDamageDurationBoostPerkKey, [](auto& s) { return s.gameObjects().EMPField().EffectDuration(); }, 2.0f, 2.5f},
      {"air cooldown", PK::AbilitiesCooldownRateBoostPerkKey, [](auto& s) { return s.gameObjects().AirSupport().CooldownRate(); }, 2.0f, 1.5f},
      {"ram cooldown", PK::AbilitiesCooldownRateBoostPerkKey, [](auto& s) { return s.gameObjects().BatteringRam().CooldownRate(); }, 2.0f, 1.5f},
      {"field cooldown", PK::AbilitiesCooldownRateBoostPerkKey, [](auto& s) { return s.gameObjects().EMPField().CooldownRate(); }, 2.0f, 1.5f},
      {"enemy damage", PK::EnemyDamageDownPerkKey, [](auto& s) { return s.enemies().WeakWalker().Damage(); }, 5.0f, 3.75f},
      {"enemy speed", PK::EnemiesMovementSlowDownPerkKey, [](auto& s) { return s.enemies().WeakWalker().MovementSpeed(); }, 1.0f, 0.75f},
      {"enemy HP", PK::EnemyHPDownPerkKey, [](auto& s) { return s.enemies().StrongWalker().HitPoints(); }, 200.0f, 180.0f},
  };
  for (const PerkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one profile, and neighbouring rows can share a perk. Without this clear, "ram
    // width" would start with the perk left by "air damage" and read 2.5 where 2.0 is expected.
    profile().selectedPerks.clear();
    EXPECT_FLOAT_EQ(c.read(*f.store), c.withoutPerk);
    profile().Select(c.perk);
    EXPECT_FLOAT_EQ(c.read(*f.store), c.withPerk);
  }
}

TEST_F(RecordsTest, ValuesWithoutPerkFactorsFollowTheirParameters) {
  // The expected rates are written as a base rate times the fixture parameter of 2.0, so both
  // parts of the product stay visible.
  EXPECT_FLOAT_EQ(g().Rifle().FireRate(), 8.0f * 2.0f);
  EXPECT_FLOAT_EQ(g().RocketLauncher().FireRate(), 1.0f * 2.0f);
  EXPECT_EQ(g().RocketLauncher().ClipSize(), 2);
  EXPECT_FLOAT_EQ(g().RocketLauncher().DamageRadius(), 2.0f);
  EXPECT_EQ(g().Rifle().MaxAmmoCapacity(), 2);
  EXPECT_FLOAT_EQ(g().Ammo().ReloadSpeedBoost(), 0.9f);
  EXPECT_FLOAT_EQ(g().Ammo().HotAreaBoost(), 0.5f);
  EXPECT_FLOAT_EQ(g().Barrier().ShockGunsAttackSpeed(), 0.5f);
  EXPECT_EQ(g().Player().MaxCourage(), 5);
  EXPECT_FLOAT_EQ(g().ExplosionGrenades().UsageCooldownTime(), 8.0f);
  EXPECT_EQ(g().Gun().DamageType(), DamageType::Hit);
  EXPECT_EQ(g().RocketLauncher().DamageType(), DamageType::Splash);
}

TEST_F(RecordsTest, HotZoneWidensByHalfTheBoostOnEachSide) {
  // The gun record holds a zone from 0.4 to 0.6 and the ammo boost is 0.5. The width of 0.2 grows
  // by 0.2 * 0.5 = 0.1, half of it on each side, which gives 0.35 and 0.65.
  EXPECT_FLOAT_EQ(g().Gun().MinReloadHotZoneLocation(), 0.35f);
  EXPECT_FLOAT_EQ(g().Gun().MaxReloadHotZoneLocation(), 0.65f);
}

TEST_F(RecordsTest, ClipSizesTruncateAndFollowTheLevel) {
  EXPECT_EQ(g().Gun().ClipSize(), 7);  // 7.9
  EXPECT_FLOAT_EQ(g().Gun().Damage(), 10.0f);
  profile().SetLevel(UK::GunDamageKey, 3);
  EXPECT_FLOAT_EQ(g().Gun().Damage(), 30.0f);  // no cache: the new level shows at the next reading
}

TEST_F(RecordsTest, GrenadeRangePerkWidensBothGrenades) {
  EXPECT_FLOAT_EQ(g().EMPGrenades().EMPFieldSpread(), 2.0f);
  EXPECT_FLOAT_EQ(g().ExplosionGrenades().DamageRadius(), 2.0f);
  // A single perk feeds two different records, so both are read before and after it is selected:
  // 2.0 * 1.25 = 2.5 for each.
  profile().Select(PK::GrenadesRangeBoostPerkKey);
  EXPECT_FLOAT_EQ(g().EMPGrenades().EMPFieldSpread(), 2.5f);
  EXPECT_FLOAT_EQ(g().ExplosionGrenades().DamageRadius(), 2.5f);
}

TEST_F(RecordsTest, GrenadesAreAvailableFromTheirStage) {
  // Stages 17 and 18 sit on either side of the EMP grenade's threshold, which shows that the
  // starting stage itself counts as available.
  profile().playerStage = 17;
  EXPECT_FALSE(g().EMPGrenades().IsAvailable());
  EXPECT_TRUE(g().ExplosionGrenades().IsAvailable());
  profile().playerStage = 18;
  EXPECT_TRUE(g().EMPGrenades().IsAvailable());
}

TEST_F(RecordsTest, ALevelOutsideItsTableReadsTheNearestEnd) {
  const UpgradeParameterGameData& damage = *f.store->upgrades().GetUpgradeParameterByKey(UK::GunDamageKey);
  const int top = static_cast<int>(damage.parameterValues().size());
  // The test needs a first and a last level that differ. This check also stops it before front()
  // and back() could be called on an empty table.
  ASSERT_GT(top, 1);
  const float first = damage.parameterValues().front().value;
  const float last = damage.parameterValues().back().value;
  // If both ends held the same value, the cases below could not tell which end an outside level
  // had been clamped to.
  ASSERT_NE(first, last);
  struct Case {
    int level;
    float value;
  };
  // Levels count from 1, so level 1 is the front entry and level top the back one. With the
  // five-level gun table, 0 and 1 read 10, while 5, 6 and 55 read 50.
  for (const Case& c : {Case{0, first}, Case{1, first}, Case{top, last}, Case{top + 1, last}, Case{top + 50, last}}) {
    profile().SetLevel(UK::GunDamageKey, c.level);
    EXPECT_FLOAT_EQ(damage.CurrentValue(), c.value) << "level " << c.level;
    EXPECT_EQ(damage.CurrentValueDisplayString(), c.level >= top ? damage.parameterValues().back().currentValueDisplayString
                                                                 : damage.parameterValues().front().currentValueDisplayString);
  }
  profile().SetLevel(UK::GunClipSizeKey, 2);  // the clip table has one level: its value stays readable
  EXPECT_NO_THROW(g().Gun().ClipSize());
}

// --- upgrade tables ---

TEST_F(RecordsTest, ParameterAtLevelOneOfFive) {
  const UpgradeParameterGameData& p = *f.store->upgrades().GetUpgradeParameterByKey(UK::GunDamageKey);
  // No level was set in the profile, so an untouched parameter counts as level 1 and not 0.
  EXPECT_EQ(p.UpgradeLevel(), 1);
  EXPECT_TRUE(p.IsValuesExists());
  EXPECT_FALSE(p.IsMaxedOut());
  EXPECT_FLOAT_EQ(p.CurrentValue(), 10.0f);
  EXPECT_EQ(p.CurrentValueDisplayString(), "10");
  // The price of an upgrade is stored with the level it leads to: at level 1 these calls answer
  // from level 2, which costs 100 experience, 10 tokens and 1 battery and needs stage 2.
  // StageRequirement, by contrast, answers for the current level.
  EXPECT_EQ(p.ExperiencePriceForNextLevel(), 100u);
  EXPECT_EQ(p.TokenPriceForNextLevel(), 10u);
  EXPECT_EQ(p.BatteryPriceForNextLevel(), 1u);
  EXPECT_EQ(p.StageRequirementForNextLevel(), 2);
  EXPECT_EQ(p.StageRequirement(), 1);
  EXPECT_EQ(p.BeginStageRequirement(), 1);
  EXPECT_EQ(p.iconPath(), "Menu/Icons/Upgrades/ic-0");
  // The selected icon has no field of its own in the record; its path is the normal icon's path
  // with "-selected" added.
  EXPECT_EQ(p.selectedIconPath(), "Menu/Icons/Upgrades/ic-0-selected");
}

TEST_F(RecordsTest, MaxedOutParameterIsNeverAffordable) {
  const UpgradeParameterGameData& p = *f.store->upgrades().GetUpgradeParameterByKey(UK::GunDamageKey);
  // Level 5 is the last one in this table. Resources and stage are set far above any price so that
  // only the missing next level can make the answers false.
  profile().SetLevel(UK::GunDamageKey, 5);
  profile().playerExperience = profile().playerTokens = profile().playerBatteries = 1'000'000;
  profile().playerStage = 200;
  EXPECT_TRUE(p.IsMaxedOut());
  EXPECT_FLOAT_EQ(p.CurrentValue(), 50.0f);
  EXPECT_FALSE(p.IsAvailableResourceForUpgrade());
  EXPECT_FALSE(p.IsAvailableNewUpgrade());
  EXPECT_EQ(p.ExperiencePriceForNextLevel(), 0u);  // past the top: no entry to read
}

TEST_F(RecordsTest, AffordabilityNeedsEveryResourceAndTheStage) {
  const UpgradeParameterGameData& p = *f.store->upgrades().GetUpgradeParameterByKey(UK::GunDamageKey);
  // Level 2 -> 3 costs 200 exp, 20 tokens, 2 batteries and needs stage 3.
  profile().SetLevel(UK::GunDamageKey, 2);
  struct Case {
    const char* name;
    uint64_t exp, tokens, batteries;
    int stage;
    bool affordable;
  };
  // The first row meets every limit exactly, so the comparisons must include equality. Each later
  // row lowers a single value by one, which ties the refusal to that one condition.
  const Case cases[] = {
      {"exactly enough", 200, 20, 2, 3, true},
      {"one exp short", 199, 20, 2, 3, false},
      {"one token short", 200, 19, 2, 3, false},
      {"one battery short", 200, 20, 1, 3, false},
      {"stage too low", 200, 20, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile().playerExperience = c.exp;
    profile().playerTokens = c.tokens;
    profile().playerBatteries = c.batteries;
    profile().playerStage = c.stage;
    EXPECT_EQ(p.IsAvailableResourceForUpgrade(), c.affordable);
  }
}

TEST_F(RecordsTest, AttentionMarks) {
  const UpgradeParameterGameData& p = *f.store->upgrades().GetUpgradeParameterByKey(UK::GunDamageKey);
  const UpgradeData& u = f.store->upgrades();
  profile().playerExperience = 1000;
  profile().playerTokens = 1000;
  profile().playerBatteries = 1000;
  // Resources are plentiful, but level 2 of gun damage needs stage 2, so at stage 1 the stage
  // alone holds the mark back.
  profile().playerStage = 1;
  EXPECT_FALSE(p.NeedDrawAttention());
  profile().playerStage = 2;
  EXPECT_TRUE(p.NeedDrawAttention());
  EXPECT_TRUE(u.NeedDrawAttentionByTypeKey(UpgradeTypeKey::PlayerWeaponsKey));
  EXPECT_TRUE(u.NeedDrawAttentionForAnyUpgrade());
  EXPECT_TRUE(u.NeedDrawAttentionByTypeKey(UpgradeTypeKey::Gear));  // the battery price's level 2
  // The seen flags are indexed by the parameter key's numeric value. Setting one hides that
  // parameter's mark and, when no other parameter of its type is waiting, the mark of the whole
  // type.
  profile().upgradeParamAttention[0] = true;                       // gun damage seen
  EXPECT_FALSE(p.NeedDrawAttention());
  EXPECT_FALSE(u.NeedDrawAttentionByTypeKey(UpgradeTypeKey::PlayerWeaponsKey));
  profile().upgradeParamAttention[static_cast<std::size_t>(UK::BatteriesPriceKey)] = true;
  // Gun damage and the battery price were the only parameters asking for attention, so the overall
  // mark goes out once both have been seen.
  EXPECT_FALSE(u.NeedDrawAttentionForAnyUpgrade());
}

TEST_F(RecordsTest, NeedDrawAttentionIsFalseAtStageOneEvenWhenAffordable) {
  // A second level buyable from stage 1, so only the stage-1 rule hides the mark.
  f.texts.Set("GameData/UpgradeParameters/GunDamage",
              R"({"parameters": [{"value": 1, "valueStr": "", "deltaValueStr": "", "minStage": 1, "exp": 0, "tokens": 0, "batt": 0, "deltaPrevValueStr": ""},
                                 {"value": 2, "valueStr": "", "deltaValueStr": "", "minStage": 1, "exp": 5, "tokens": 0, "batt": 0, "deltaPrevValueStr": ""}]})");
  // The override was added after SetUp had loaded f, so a second fixture takes a copy of the texts
  // and loads from them. The copy has to come before Load, because the loader reads the texts of
  // the fixture it belongs to.
  LoadedFixture fresh;
  fresh.texts = f.texts;
  fresh.Load();
  const UpgradeParameterGameData& p = *fresh.store->upgrades().GetUpgradeParameterByKey(UK::GunDamageKey);
  fresh.profile.playerExperience = 5;
  fresh.profile.playerStage = 1;
  EXPECT_TRUE(p.IsAvailableResourceForUpgrade());
  EXPECT_FALSE(p.NeedDrawAttention());
}

TEST_F(RecordsTest, NewUpgradeOnTheStageOfItsRequirement) {
  // StageWithPoint (rifle damage): level 1 at "minStage": 3.0 reads 0; level 2 needs stage 5.
  const UpgradeParameterGameData& p = *f.store->upgrades().GetUpgradeParameterByKey(UK::RifleDamageKey);
  // Integer fields of these tables accept only numbers written as integers. A number with a
  // decimal point reads as 0, even when its value is whole.
  EXPECT_EQ(p.BeginStageRequirement(), 0);
  EXPECT_EQ(p.parameterValues()[1].experiencePrice, 0u);  // 100.0 has integer form 0
  EXPECT_EQ(p.parameterValues()[1].tokensPrice, 3u);
  const UpgradeParameterGameData& gun = *f.store->upgrades().GetUpgradeParameterByKey(UK::GunDamageKey);
  profile().SetLevel(UK::GunDamageKey, 3);  // current level needs stage 3
  // An upgrade counts as new only while the player's stage equals the stage required by the
  // current level: 3 against 3 is new, 4 against 3 no longer is.
  profile().playerStage = 3;
  EXPECT_TRUE(gun.IsAvailableNewUpgrade());
  profile().playerStage = 4;
  EXPECT_FALSE(gun.IsAvailableNewUpgrade());
  profile().SetLevel(UK::GunDamageKey, 1);  // stage requirement 1 never counts as new
  profile().playerStage = 1;
  EXPECT_FALSE(gun.IsAvailableNewUpgrade());
}

// A parameter without its table would fail at its first reading, inside a stage: the load stops.
TEST_F(RecordsTest, AMissingTableStopsTheLoadAndLeavesNothingHalfBuilt) {
  LoadedFixture fresh;
  fresh.texts.Remove("GameData/UpgradeParameters/HalfBoost");
  // The exception is caught by hand, rather than with a throw macro, so that the document it names
  // can be checked. That name is the resource path as the loader receives it, without root or
  // extension.
  try {
    fresh.Load();
    ADD_FAILURE() << "loaded";
  } catch (const DataError& e) {
    EXPECT_EQ(e.document(), "GameData/UpgradeParameters/HalfBoost");
  }
  // The store object exists before Load runs, so after the exception it is still there to be
  // asked, and it must report that it holds no data.
  EXPECT_FALSE(fresh.store->isLoaded());
}

TEST_F(RecordsTest, UpgradeObjectsAndTypes) {
  const UpgradeData& u = f.store->upgrades();
  EXPECT_EQ(u.GetUpgradeTitleByKey(UpgradeTypeKey::JackAndDefence), "Jack & Defence");
  const auto& gear = u.GetUpgradeData(UpgradeTypeKey::Gear);
  // The list is indexed just below, so a wrong size has to end the test here.
  ASSERT_EQ(gear.size(), 4u);
  const UpgradeObjectGameData& mining = gear[1];
  EXPECT_EQ(mining.objectType, ProfileUpgradeObjectType::MiningEquipmentUpgradeObjectType);
  EXPECT_EQ(mining.AvailableFromStage(), 5);
  EXPECT_EQ(mining.MinAvailableStageRequirement(), "5");
  profile().playerStage = 4;
  EXPECT_FALSE(mining.IsAvailableFromStage());
  profile().playerStage = 5;
  EXPECT_TRUE(mining.IsAvailableFromStage());
  const UpgradeObjectGameData& jack = u.GetUpgradeData(UpgradeTypeKey::JackAndDefence)[0];
  // This object takes its starting stage from the player record, so the two must agree whatever
  // number the fixture holds.
  EXPECT_EQ(jack.AvailableFromStage(), g().Player().availableFromStage);
  // The count value at the end of each enum is not a real key. A lookup with it answers with an
  // empty list or a null pointer, so callers that pass unchecked keys must test the result.
  EXPECT_TRUE(u.GetUpgradeData(UpgradeTypeKey::UpgradeTypeKeyCount).empty());
  EXPECT_EQ(u.GetUpgradeParameterByKey(UK::UpgradeParameterKeysCount), nullptr);
}

// --- experience level table ---

TEST_F(RecordsTest, LevelTableLookups) {
  const PlayerGameData& p = g().Player();  // {1: 0, 2: 100, 3: 200, 4: 400}
  EXPECT_EQ(p.MaxLevel(), 4);
  EXPECT_EQ(p.GetExperienceRequiredForLevel(3), 200u);
  // A level beyond the table gives 0 rather than the last entry, unlike the upgrade tables, which
  // clamp.
  EXPECT_EQ(p.GetExperienceRequiredForLevel(5), 0u);
  // The table stores the cost of each single level and the total adds them up: level 3 takes 100 +
  // 200 = 300 and level 4 takes 300 + 400 = 700. Above the top level the total stays at 700.
  const std::pair<int, uint64_t> totals[] = {{0, 0}, {1, 0}, {2, 100}, {3, 300}, {4, 700}, {9, 700}};
  for (auto [level, total] : totals) EXPECT_EQ(p.GetTotalExpForLevel(level), total) << level;
  // A level begins exactly at its total, so 299 is still level 2 and 300 is level 3. From the top
  // total of 700 on, the answer is 0 and not 4, so callers must treat 0 as "table finished".
  const std::pair<uint64_t, int> levels[] = {{0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {699, 3}, {700, 0}, {5000, 0}};
  for (auto [x, level] : levels) EXPECT_EQ(p.GetLevelForTotalExperience(x), level) << x;
  // The fraction is measured inside the current level. Level 2 runs from 100 to 300, so 150 gives
  // (150 - 100) / 200 = 0.25.
  EXPECT_FLOAT_EQ(p.GetPercentLevelForTotalExp(150), 0.25f);
  EXPECT_FLOAT_EQ(p.GetPercentLevelForTotalExp(0), 0.0f);
  EXPECT_FLOAT_EQ(p.GetPercentLevelForTotalExp(700), 1.0f);
}

TEST_F(RecordsTest, OneEntryAndMissingLevelTables) {
  // The cast gives both list items the type const char*; a bare nullptr would have a type of its
  // own and the list would not compile.
  for (const char* text : {R"({"parameters": [{"level": 1, "exp": 0}]})", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(text ? "one entry" : "missing");
    LoadedFixture fresh;
    if (text) {
      fresh.texts.Set("GameData/UpgradeParameters/level_exp", text);
    } else {
      // Unlike the upgrade parameter tables, this document may be absent: the load goes through
      // and the table is simply empty.
      fresh.texts.Remove("GameData/UpgradeParameters/level_exp");
    }
    fresh.Load();
    const PlayerGameData& p = fresh.store->gameObjects().Player();
    EXPECT_EQ(p.MaxLevel(), text ? 1 : 0);
    for (uint64_t x : {0ull, 1ull, 100000ull}) {
      // With one entry costing 0, or none at all, there is no further level to reach, so every
      // amount of experience already counts as past the end: level 0 and a full bar.
      EXPECT_EQ(p.GetLevelForTotalExperience(x), 0);
      EXPECT_FLOAT_EQ(p.GetPercentLevelForTotalExp(x), 1.0f);
    }
    EXPECT_EQ(p.GetTotalExpForLevel(3), 0u);
  }
}

TEST_F(RecordsTest, LevelExperienceReadsAsATruncatedFloat) {
  LoadedFixture fresh;
  fresh.texts.Set("GameData/UpgradeParameters/level_exp",
                  R"({"parameters": [{"level": 1, "exp": 0}, {"level": 2.9, "exp": 150.7}, {"level": 3, "exp": 16777217}]})");
  fresh.Load();
  const PlayerGameData& p = fresh.store->gameObjects().Player();
  // Both fields lose their fraction: 2.9 becomes level 2 and 150.7 becomes 150.
  EXPECT_EQ(p.GetExperienceRequiredForLevel(2), 150u);
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold, so it comes back as
  // 16777216. Larger amounts can be off in the same way.
  EXPECT_EQ(p.GetExperienceRequiredForLevel(3), 16777216u);  // read through a float
}

// --- perks ---

TEST_F(RecordsTest, PerkValueCountsOnlyWhenSelected) {
  const PerksData& perks = f.store->perks();
  // An unselected perk answers 0, which leaves a factor such as 1 + value or 1 - value at 1, so
  // readers need no separate check for the selection.
  EXPECT_FLOAT_EQ(perks.GetPerkValueByKey(PK::GunDamageBoostPerkKey), 0.0f);
  profile().Select(PK::GunDamageBoostPerkKey);
  EXPECT_FLOAT_EQ(perks.GetPerkValueByKey(PK::GunDamageBoostPerkKey), 0.25f);
  EXPECT_FLOAT_EQ(perks.GetPerkValueByKey(PK::ProfilePerkKeysCount), 0.0f);
}

TEST_F(RecordsTest, PerkValueIsLookedUpByPosition) {
  LoadedFixture fresh;
  // EditGameData starts from the file on disk and not from an earlier override, so all changes to
  // the document belong in one call; a second call would drop the first one's edits.
  fresh.texts.EditGameData([](nlohmann::ordered_json& d) {
    auto& perks = d["GameData"]["PerksData"];
    std::swap(perks[3], perks[7]);  // reload perk (0.15) now sits at the gun damage perk's position
  });
  fresh.Load();
  fresh.profile.Select(PK::GunDamageBoostPerkKey);
  const PerksData& perks = fresh.store->perks();
  // The two lookups differ here: GetPerkByKey finds the entry whose key matches and gives 0.25,
  // while GetPerkValueByKey uses the key as an index and gives 0.15. The order of PerksData must
  // therefore follow the enum.
  EXPECT_EQ(perks.GetPerkByKey(PK::GunDamageBoostPerkKey)->value, 0.25f);
  EXPECT_FLOAT_EQ(perks.GetPerkValueByKey(PK::GunDamageBoostPerkKey), 0.15f);
}

TEST_F(RecordsTest, AvailablePerksAndTheirAttention) {
  const PerksData& perks = f.store->perks();  // minStage 1 for keys divisible by 3, else 4
  profile().playerStage = 1;
  const auto available = perks.GetAvailablePerks();
  ASSERT_EQ(available.size(), 8u);
  // At stage 1 the keys 0, 3, 6 up to 21 are open, eight in all, and they must come in key order.
  for (std::size_t i = 0; i < available.size(); ++i) EXPECT_EQ(static_cast<int>(available[i]->perkKey), 3 * static_cast<int>(i));
  EXPECT_TRUE(perks.NeedAttention());
  for (int k = 0; k < 24; k += 3) profile().perksAttention[static_cast<std::size_t>(k)] = true;
  EXPECT_FALSE(perks.NeedAttention());  // the unseen ones are not available yet
  profile().playerStage = 4;
  EXPECT_EQ(perks.GetAvailablePerks().size(), 24u);
  // Stage 4 opens the other 16 perks, none of them marked as seen, so attention is needed again.
  EXPECT_TRUE(perks.NeedAttention());
  const auto sorted = perks.GetPerkSortedList();
  ASSERT_EQ(sorted.size(), 24u);
  // Only the stage order is checked; perks with the same stage may stand in any order.
  for (std::size_t i = 1; i < sorted.size(); ++i) EXPECT_LE(sorted[i - 1]->minStage, sorted[i]->minStage);
  EXPECT_EQ(perks.perks()[5].spritePath(), "Menu/Icons/Perks/p5");
}

// --- battle gear ---

TEST_F(RecordsTest, BattleGearAnswersFromProfileAndRecords) {
  const BattleGearData& gear = f.store->battleGear();
  const BattleGearGameData& courage = *gear.GetBattleGearGameDataByType(BattleGearType::CourageBox);
  const BattleGearGameData& battery = *gear.GetBattleGearGameDataByType(BattleGearType::Battery);
  const BattleGearGameData& boom = *gear.GetBattleGearGameDataByType(BattleGearType::ExplosionGrenade);
  profile().playerCourage = 3;
  profile().playerBatteries = (1ull << 32) + 7;
  profile().explosionGrenadeQuantity = 2;
  profile().playerStage = 1;
  EXPECT_EQ(courage.GetQuantity(), 3);
  // The courage box reports a maximum of 0, although the player record's MaxCourage is 5, so this
  // number is not the player's courage limit.
  EXPECT_EQ(courage.GetMaxQuantity(), 0);
  EXPECT_EQ(courage.Price(), 150);
  EXPECT_TRUE(courage.IsAvailable());
  EXPECT_EQ(battery.GetQuantity(), 7);  // low 32 bits
  EXPECT_EQ(battery.Price(), 100);      // the batteries price upgrade, not the record's 0
  profile().SetLevel(UK::BatteriesPriceKey, 2);
  EXPECT_EQ(battery.Price(), 80);
  EXPECT_FALSE(battery.IsAvailable());
  EXPECT_EQ(battery.AvailableFromStage(), 2);
  EXPECT_EQ(boom.GetQuantity(), 2);
  EXPECT_EQ(boom.GetMaxQuantity(), 2);
  profile().SetLevel(UK::ExplosionGrenadesMaxAmmoStockKey, 1);
  // The gear has no level of its own: it reports the level of the grenade stock upgrade, which is
  // why setting that key changes the answer.
  EXPECT_EQ(boom.GetLevel(), 1);
  EXPECT_EQ(boom.Price(), 15);
  EXPECT_FALSE(boom.IsAvailable());
  profile().playerStage = 6;
  EXPECT_TRUE(boom.IsAvailable());
}

// --- bonuses ---

TEST_F(RecordsTest, GrenadePrizesWaitForTheirGrenades) {
  const BonusesData& bonuses = f.store->bonuses();
  // The list is asked for again at each call, so one lambda serves all three stages. Bonuses are
  // compared by type, in the order the store returns them.
  auto types = [&] {
    std::vector<BonusType> t;
    for (const BonusGameData* b : bonuses.GetBonusesGameData()) t.push_back(b->type);
    return t;
  };
  using B = BonusType;
  profile().playerStage = 5;
  EXPECT_EQ(types(), (std::vector<B>{B::Tokens, B::Experience, B::Perk}));
  profile().playerStage = 6;
  EXPECT_EQ(types(), (std::vector<B>{B::Tokens, B::Experience, B::ExplosionGrenade, B::Perk}));
  profile().playerStage = 18;
  // The EMP grenade opens last but appears before the explosion grenade, so the result keeps a
  // fixed order and is not sorted by when a prize opens.
  EXPECT_EQ(types(), (std::vector<B>{B::Tokens, B::Experience, B::EMPGrenade, B::ExplosionGrenade, B::Perk}));
}

TEST_F(RecordsTest, BonusEntryAndItsPrize) {
  const BonusGameData& exp = f.store->bonuses().bonusesGameData()[1];
  EXPECT_EQ(exp.minValue, 49u);  // 49.7
  BonusInfoDTO dto = exp.CreateBonusDTO(host::Random(7));
  EXPECT_EQ(dto.type, BonusType::Experience);
  EXPECT_EQ(dto.title, "Experience");
  EXPECT_EQ(dto.sprite, "Menu/Icons/Bonuses/ic-exp");
  EXPECT_EQ(dto.minValue, 49u);
  EXPECT_EQ(dto.maxValue, 260u);
  // Creating the DTO draws nothing: value stays 0 until Value() is first called.
  EXPECT_EQ(dto.value, 0u);
  const uint64_t v = dto.Value();
  // For ranges of this size the draw is rounded down to tens. A minimum of 49 can therefore give
  // 40, which is why the lower bound checked next lies below minValue.
  EXPECT_EQ(v % 10, 0u);
  EXPECT_GE(v, 40u);
  EXPECT_LT(v, 260u);
  EXPECT_EQ(dto.Value(), v);  // drawn once
}

TEST(BonusInfoDTOTest, DrawRanges) {
  struct Case {
    uint64_t min, max;
    std::set<uint64_t> expected;  // every value a few hundred draws should produce, and nothing else
  };
  std::set<uint64_t> tens;
  // The tens stop at 490 because the maximum is exclusive.
  for (uint64_t v = 100; v <= 490; v += 10) tens.insert(v);
  // Small ranges are not rounded: 1 to 5 gives 1, 2, 3 and 4. When both ends are equal the minimum
  // is used instead of an empty range, and 15 is still rounded down to 10.
  const Case cases[] = {{100, 500, tens}, {1, 5, {1, 2, 3, 4}}, {3, 3, {3}}, {15, 15, {10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    std::set<uint64_t> seen;
    for (uint64_t seed = 1; seed < 2000; ++seed) {
      // A DTO keeps its first draw, so each seed needs a new one. The fixed seeds also make the
      // collected set the same on every run.
      BonusInfoDTO dto{host::Random(seed)};
      dto.minValue = c.min;
      dto.maxValue = c.max;
      seen.insert(dto.Value());
    }
    EXPECT_EQ(seen, c.expected);
  }
}

// --- enemies ---

TEST_F(RecordsTest, EnemyCatalogue) {
  const EnemiesData& e = f.store->enemies();
  const auto& all = e.AllEnemy();
  ASSERT_EQ(all.size(), 12u);
  // A set drops repeated pointers, so a size of 12 proves that no enemy is listed twice.
  EXPECT_EQ(std::set<const BaseEnemyGameData*>(all.begin(), all.end()).size(), 12u);
  // Comparing addresses shows that the list points at the store's own records and not at copies,
  // and fixes which enemy sits at which index.
  EXPECT_EQ(all[6], &e.WeakRifleShooter());
  EXPECT_EQ(all[11], &e.StrongRocketShooter());
  EXPECT_EQ(e.WeakWalker().Experience(), 25u);  // 25.9
  EXPECT_FLOAT_EQ(e.MediumRocketShooter().damageRadius, 1.5f);
  EXPECT_EQ(EnemiesData::TypeOf(EnemyClass::strongWalker), EnemyType::ground);
  EXPECT_EQ(EnemiesData::TypeOf(EnemyClass::weakShooter), EnemyType::ranged);
}

// --- writing back ---

TEST_F(RecordsTest, SerializeWritesTheKeysItReadsInOrder) {
  const OrderedJson out = f.store->Serialize();
  std::vector<std::string> top;
  for (auto it = out.begin(); it != out.end(); ++it) top.push_back(it.key());
  EXPECT_EQ(top, (std::vector<std::string>{"GameObjectsData", "UpgradeData", "EnemiesData", "PerksData", "BonusesData",
                                           "BattleGearData"}));
  // The record's own values are written, not the derived ones: reloadTime is 2.0 although
  // ReloadTime() gives 1.8, and the hot zone is 0.4 to 0.6 without the boost. Comparing the dumped
  // text checks key order as well.
  EXPECT_EQ(out["GameObjectsData"]["GunGameData"].dump(),
            R"({"availableFromStage":1,"reloadTime":2.0,"minReloadHotZoneLocation":0.4,"maxReloadHotZoneLocation":0.6,"damageType":"Hit","damageRadius":0.0})");
  EXPECT_EQ(out["GameObjectsData"]["RocketLauncherGameData"]["clipSize"], 2);
  EXPECT_EQ(out["UpgradeData"][0]["upgradeObjects"][0]["upgradeParams"][0].dump(),
            R"({"title":"GunDamage","description":"d","key":"GunDamageKey","icon":"ic-0"})");
  EXPECT_EQ(out["EnemiesData"]["WeakWalker"]["experience"], 25);
  EXPECT_TRUE(out["EnemiesData"]["WeakRocketShooter"].contains("damageRadius"));
  // damageRadius is written for the rocket shooter but not for the rifle shooter, so the set of
  // keys depends on the kind of enemy.
  EXPECT_FALSE(out["EnemiesData"]["StrongRifleShooter"].contains("damageRadius"));
  EXPECT_EQ(out["PerksData"].size(), 24u);
  EXPECT_EQ(out["BattleGearData"][3]["type"], "Battery");

  // The record part reads back as the same values.
  GameDataStore again;
  const auto text = out.dump();
  const JsonValue parsed = JsonValue::Parse(text);
  const RecordReader reader("written", "", parsed);
  // The copy belongs to a store that was never loaded, so the values compared below can only have
  // come from the text just written.
  GameObjectsData copy(again);
  copy.Deserialize(reader.Object("GameObjectsData"));
  EXPECT_EQ(copy.Serialize(), out["GameObjectsData"]);
}

}  // namespace
}  // namespace vexa
