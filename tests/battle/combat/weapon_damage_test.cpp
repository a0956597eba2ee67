// The exact damage of one rifle hit, worked out from the shipped tables rather than from the game's
// own records: the damage upgrade's table value, the rifle damage perk, the hot reload's 1.3, a
// critical hit's extra of the weapon's own damage × (the critical boost + 0.3), and adrenaline's perk,
// which strengthens the shot of the weapon in hand but not a critical hit's extra.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/combat/adrenalin_manager.h"
#include "config/upgrade_parameter_keys.h"
#include "profile/player_manager.h"
#include "tests/battle/combat/combat_fixture.h"

namespace vexa {
namespace {

nlohmann::json ReadData(const std::string& path) {
  std::ifstream in(std::string(VEXA_SOURCE_DATA_DIR) + "/GameData/" + path);
  return nlohmann::json::parse(in);
}
// A parameter's value at an upgrade level (levels count from 1).
float TableValue(const std::string& table, int level) {
  return ReadData("UpgradeParameters/" + table + ".json")["parameters"][level - 1]["value"].get<float>();
}
// A perk's value, wherever the perk catalogue keeps its records.
float PerkValue(const nlohmann::json& node, const std::string& key) {
  if (node.is_object()) {
    if (node.contains("perkKey") && node["perkKey"] == key) return node["value"].get<float>();
    for (const auto& [k, child] : node.items()) {
      if (const float v = PerkValue(child, key); v >= 0.0f) return v;
    }
  } else if (node.is_array()) {
    for (const auto& child : node) {
      if (const float v = PerkValue(child, key); v >= 0.0f) return v;
    }
  }
  return -1.0f;
}

struct DamageCase {
  const char* name;
  int damageLevel;
  bool damagePerk;
  bool hot;
  bool critical;
  int criticalLevel;
  bool adrenaline;
  bool adrenalinePerk;
};

class WeaponDamageTest : public CombatTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(WeaponDamageTest, OneRifleHitTakesTheFormulasDamage) {
  const DamageCase& c = GetParam();
  BootStage(4);
  Profile& profile = PlayerProfile();
  profile.upgradeLevels[static_cast<int>(UpgradeParameterKeys::RifleDamageKey)] = c.damageLevel;
  profile.upgradeLevels[static_cast<int>(UpgradeParameterKeys::JackCriticalDamageBoostKey)] = c.criticalLevel;
  PlayerManager& economy = PlayerManager::Instance();
  if (c.damagePerk) economy.selectedPerks.push_back(ProfilePerkKeys::RifleDamageBoostPerkKey);
  if (c.adrenalinePerk) economy.selectedPerks.push_back(ProfilePerkKeys::AdrenalineDamageBoostPerkKey);
  // The rifle is first drawn now, so it reads its damage with this stage's upgrades and perks.
  Hero().SwitchWeapon(WeaponClass::rifle);
  ASSERT_EQ(Weapon().weaponClass, WeaponClass::rifle);
  // The critical roll is decided by the chance: far above 1 every hit is critical, below 0 none is.
  Weapon().criticalDamageChance = c.critical ? 10.0f : -10.0f;
  if (c.adrenaline) AdrenalinManager::Instance().EnableAdrenalin(100.0f);
  if (c.hot) Hero().ReloadComplete(ReloadResult::hot);

  const nlohmann::json gameData = ReadData("GameData.json");
  float damage = TableValue("RifleDamage", c.damageLevel);
  if (c.damagePerk) damage *= 1.0f + PerkValue(gameData, "RifleDamageBoostPerkKey");
  float expected = damage * (c.hot ? 1.3f : 1.0f);
  if (c.adrenaline) expected *= 1.0f + (c.adrenalinePerk ? PerkValue(gameData, "AdrenalineDamageBoostPerkKey") : 0.0f);
  if (c.critical) expected += damage * (TableValue("JackCriticalDamageBoost", c.criticalLevel) + 0.3f);

  EnemyController* enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  enemy->hp = 1000.0f;  // the hit must not end the enemy's life, whatever it deals
  const int hits = Hero().shotsHit;
  const int criticals = Universe().statsCriticalHits;
  host_.TapWorld(Centre(*enemy));
  ASSERT_EQ(Hero().shotsHit, hits + 1) << "one tap, one rifle shot";
  EXPECT_NEAR(1000.0f - enemy->hp, expected, 2e-4f);
  EXPECT_EQ(Universe().statsCriticalHits, criticals + (c.critical ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Formula, WeaponDamageTest,
    ::testing::Values(DamageCase{"Base", 1, false, false, false, 1, false, false},
                      DamageCase{"UpgradedWithItsPerk", 4, true, false, false, 1, false, false},
                      DamageCase{"HotReload", 2, false, true, false, 1, false, false},
                      DamageCase{"CriticalAtAnUpgradedBoost", 3, false, false, true, 3, false, false},
                      DamageCase{"HotAndCriticalTheExtraLeavesOutTheHotBonus", 3, false, true, true, 2, false, false},
                      DamageCase{"AdrenalineWithoutItsPerkChangesNothing", 2, false, false, false, 1, true, false},
                      DamageCase{"AdrenalineWithItsPerkAndEverythingElse", 5, true, true, true, 4, true, true}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexa
