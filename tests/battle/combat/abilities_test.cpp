// The placed abilities through the real Level scene: every button starts the stage cooling down, a
// grenade dragged onto the field explodes where it lands, a drag released back over the interface
// releases nothing, and the energy abilities pay when the drag begins.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/combat/ability_cooldown_controller.h"
#include "battle/combat/air_support_controller.h"
#include "battle/combat/emp_field_controller.h"
#include "battle/combat/emp_grenade_controller.h"
#include "battle/combat/mesh_mode_manager.h"
#include "config/game_data.h"
#include "host/line_renderer.h"
#include "battle/combat/grenade_controller.h"
#include "host/particle_effect.h"
#include "tests/battle/combat/combat_fixture.h"

namespace vexa {
namespace {

// The tests use abilities inside a booted stage, either by dragging their buttons with simulated
// touches or by calling the ability code directly. A typical test boots a stage, waits for the
// button to finish its opening cooldown, finds an enemy, uses the ability and then advances the
// host's clock to see the effect. Stock, energy, enemies and usage counters are read from the
// shared universe object, which the tests also write to set up a situation. Timing matters
// throughout: waits are placed just before and just after the moment something should happen.
class AbilitiesTest : public CombatTest {
 protected:
  // Dereferences both the button and its component unchecked, so the booted stage must offer this
  // ability.
  static AbilityCooldownController& CooldownOf(Ability ability) {
    return *ButtonOf(ability)->gameObject().GetComponent<AbilityCooldownController>();
  }
  // Waits for the button and its cooldown together, for at most 3600 frames, and returns false if
  // they are not ready by then.
  bool WaitUntilReady(Ability ability) {
    return RunUntil([&] { return ButtonOf(ability)->enabled() && !CooldownOf(ability).isCooldown; }, 60 * 60);
  }
};

TEST_F(AbilitiesTest, AGrenadeDraggedOntoTheFieldExplodesWhereItLandsAndAReleaseOverTheInterfaceCancels) {
  BootStage(6);
  Universe().grenadeStock = 3;
  ItemDragHandler* grenade = ButtonOf(Ability::grenade);
  ASSERT_NE(grenade, nullptr);
  EXPECT_TRUE(CooldownOf(Ability::grenade).isCooldown) << "every button starts the stage cooling down";
  EXPECT_FALSE(grenade->enabled());
  ASSERT_TRUE(WaitUntilReady(Ability::grenade));

  // Back over the button: nothing is thrown and nothing is spent.
  const host::Vec2 button = CentreOf(grenade->gameObject());
  // Thirty pixels is enough movement for a drag, yet the release still falls on the interface.
  host_.Drag(button, button + host::Vec2{30.0f, 0.0f}, 6);
  // Swing and flight take 1.66 s together, so a grenade thrown by mistake would have landed within
  // these two seconds.
  host_.Seconds(2.0);
  EXPECT_EQ(AbilitiesManager::Instance().abilitiesUsed, 0);
  EXPECT_EQ(Universe().grenadeStock, 3);
  EXPECT_FALSE(CooldownOf(Ability::grenade).isCooldown);
  EXPECT_FALSE(Flow().isAbility);

  EnemyController* enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  const float hp = enemy->hp;
  host::GameObject& body = *AbilitiesManager::Instance().explosionGrenade;
  host::ParticleEffect* blast = body.GetComponent<GrenadeController>()->EffectExplosion->GetComponent<host::ParticleEffect>();
  // Thrown where the walker will be: it walks on during the swing and the flight.
  const host::Vec3 ahead = enemy->transform().position() + host::Vec3{enemy->speedEnemy * 1.8f, 0.0f, 0.0f};
  host_.Drag(button, host_.ScreenPointOf(ahead), 10);
  EXPECT_EQ(Universe().grenadeStock, 2);
  EXPECT_TRUE(CooldownOf(Ability::grenade).isCooldown);
  // The hero swings for 0.66 s, then the grenade flies for exactly 1 s.
  host_.Seconds(0.7);
  EXPECT_TRUE(body.activeSelf());
  // About 0.96 s of flight is left, roughly 58 frames at 60 per second, so 90 leaves a margin.
  ASSERT_TRUE(RunUntil([&] { return blast->playCount() > 0; }, 90));
  EXPECT_FALSE(body.activeSelf());
  const host::Vec3 at = blast->lastPlayPosition();
  const host::Vec3 marker = grenade->objectVisualization->transform().position();
  // Only the ground position is compared; the height of the blast is left open.
  EXPECT_NEAR(at.x, marker.x, 1e-3f);
  EXPECT_NEAR(at.z, marker.z, 1e-3f);
  EXPECT_LT(enemy->hp, hp);
  // One use, not two: the cancelled drag did not count.
  EXPECT_EQ(AbilitiesManager::Instance().abilitiesUsed, 1);
}

TEST_F(AbilitiesTest, TheEmpFieldPaysItsEnergyWhenTheDragBeginsAndFreezesWhereItIsReleased) {
  BootStage(12);
  ASSERT_TRUE(WaitUntilReady(Ability::empfield));
  ItemDragHandler* field = ButtonOf(Ability::empfield);
  EnemyController* enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  Universe().energy = Universe().maxEnergy;
  // Energy was written directly, so the buttons have to be refreshed before this one is checked
  // and dragged.
  HUDManager::Instance().UpdateAbilitiesButton();
  ASSERT_TRUE(field->enabled());
  const float before = Universe().energy;
  const host::Vec2 from = CentreOf(field->gameObject());
  host_.Press(from);
  // The pointer moves without being released, which separates paying at the start of the drag from
  // paying at the drop.
  host_.MoveTo(from + host::Vec2{-40.0f, 0.0f});
  EXPECT_TRUE(field->isDragging());
  EXPECT_FLOAT_EQ(Universe().energy, before - field->energy());
  host_.MoveTo(host_.ScreenPointOf(enemy->transform().position()));
  host_.Release();
  EXPECT_TRUE(AbilitiesManager::Instance().gameObject().GetComponent<EMPFieldController>()->isFrozen());
  EXPECT_EQ(Universe().statsEMPFieldUses, 1);
  EXPECT_TRUE(CooldownOf(Ability::empfield).isCooldown);

  // Short of energy, a drag does not even begin.
  Universe().energy = field->energy() * 0.5f;
  // Button and cooldown are forced to ready, so the lack of energy is the only thing left that can
  // stop the drag.
  field->SetEnabled(true);
  CooldownOf(Ability::empfield).isCooldown = false;
  host_.Drag(from, from + host::Vec2{-200.0f, 0.0f}, 6);
  EXPECT_FLOAT_EQ(Universe().energy, field->energy() * 0.5f);
  EXPECT_EQ(Universe().statsEMPFieldUses, 1);
}

}  // namespace
}  // namespace vexa

namespace vexa {
namespace {

TEST_F(AbilitiesTest, TheRamPaysCoolsDownAndHitsItsWholeLaneForHalfTheHealth) {
  BootStage(3);
  ASSERT_TRUE(WaitUntilReady(Ability::ram));
  EnemyController* enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  // Recovery is switched off because the drag spans several frames, and energy regained meanwhile
  // would break the exact comparison below.
  Universe().energyRecoverySpeed = 0.0f;
  Universe().energy = Universe().maxEnergy;
  HUDManager::Instance().UpdateAbilitiesButton();
  ItemDragHandler* ram = ButtonOf(Ability::ram);
  ASSERT_TRUE(ram->enabled());
  const float hp = enemy->hp;
  const float x = enemy->transform().position().x;
  // Released near the barrier, far from the enemy along x but in its lane.
  const float fenceX = Universe().fence->transform().position().x;
  host_.Drag(CentreOf(ram->gameObject()), host_.ScreenPointOf({fenceX - 2.0f, 0.0f, enemy->transform().position().z}), 10);
  EXPECT_FLOAT_EQ(Universe().energy, Universe().maxEnergy - ram->energy());
  EXPECT_TRUE(CooldownOf(Ability::ram).isCooldown);
  host_.Seconds(0.15);
  EXPECT_EQ(Universe().statsBatteringRamUses, 1);
  EXPECT_GE(Universe().statBatteringRamHits, 1);
  // The hit takes half of the maximum, not of what is left: with a maximum of 100, an enemy at 80
  // drops to 30.
  EXPECT_NEAR(enemy->hp, hp - enemy->maxHp * 0.5f, 1e-3f);
  EXPECT_LT(enemy->transform().position().x, x + 0.5f) << "pushed back, not forward";
}

TEST_F(AbilitiesTest, MeshModeChargesThenLinksAColourAndAKillTakesTheWholeGroup) {
  BootStage(16);
  MeshModeManager& mesh = MeshModeManager::Instance();
  EXPECT_EQ(mesh.currentState, MeshModeState::cooldown) << "every stage starts recharging";
  EXPECT_FALSE(mesh.meshButton->interactable());
  // The limit follows the configured cooldown plus 120 frames: a 30 s cooldown allows 1920.
  ASSERT_TRUE(RunUntil([&] { return mesh.currentState == MeshModeState::off; }, static_cast<int>(mesh.cooldownTime() * 60) + 120));
  // A colour with two or more enemies on the field.
  const UniverseManager::ColorGroup* group = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const auto& g : Universe().colorsUnits) {
          if (g.units.size() >= 2) group = &g;
        }
        return group != nullptr;
      },
      60 * 60));
  host_.TapWidget(*mesh.meshButton);
  ASSERT_EQ(mesh.currentState, MeshModeState::on);
  host_.Frames(1);
  // The lines run parallel to the colour groups: the group's position in its list picks the line
  // that links it.
  const size_t index = static_cast<size_t>(group - Universe().colorsUnits.data());
  EXPECT_EQ(mesh.lines[index]->points().size(), group->units.size()) << "one point per enemy of the colour";
  // Copied before the kill, so the check does not depend on what the group lists afterwards. The
  // enemies must still exist two frames later, when their health is read.
  std::vector<EnemyController*> members;
  for (const auto& ref : group->units) members.push_back(ref->GetComponent<EnemyController>());
  Universe().DamageEnemy(members.front()->gameObject(), members.front()->hp + 1.0f, PlayerDamageType::weapon);
  host_.Frames(2);
  for (EnemyController* e : members) EXPECT_LE(e->hp, 0.0f);
  // The first enemy dies to the weapon hit, so only the others must count as network kills: a
  // group of three needs at least two.
  EXPECT_GE(Universe().statsMeshNetworkKills, static_cast<int>(members.size()) - 1);
}

TEST_F(AbilitiesTest, AirSupportStrikesAboutTwoSecondsAfterTheReleaseWithItsWholeDamage) {
  BootStage(22);
  ASSERT_TRUE(WaitUntilReady(Ability::airsupport));
  Universe().energy = Universe().maxEnergy;
  HUDManager::Instance().UpdateAbilitiesButton();
  ItemDragHandler* air = ButtonOf(Ability::airsupport);
  ASSERT_TRUE(air->enabled());
  auto& strike = *AbilitiesManager::Instance().gameObject().GetComponent<AirSupportController>();
  // The fraction is cut off, not rounded: a configured 12.7 becomes 12.
  EXPECT_FLOAT_EQ(strike.damage(), std::trunc(GameData::Instance().gameObjects().AirSupport().Damage()));
  const float fenceX = Universe().fence->transform().position().x;
  const host::Vec2 to = host_.ScreenPointOf({fenceX - 4.0f, 0.0f, 0.0f});
  host_.Drag(CentreOf(air->gameObject()), to, 10);
  EXPECT_EQ(Universe().statsAirSupportUses, 1);
  // Together with the next wait this brackets the start of the fall between 1.7 s and 1.9 s after
  // the release.
  host_.Seconds(1.7);
  EXPECT_FALSE(strike.isAirUnitFall());
  host_.Seconds(0.2);
  EXPECT_TRUE(strike.isAirUnitFall());
  EXPECT_TRUE(strike.airUnit->activeSelf());
  host::ParticleEffect* splash = strike.splashEffect->GetComponent<host::ParticleEffect>();
  ASSERT_TRUE(RunUntil([&] { return splash->playCount() > 0; }, 120));
  EXPECT_FALSE(strike.airUnit->activeSelf());
  EXPECT_NEAR(splash->lastPlayPosition().x, air->objectVisualization->transform().position().x, 1e-3f);
}

TEST_F(AbilitiesTest, APauseHoldsAnAirStrikeAndTheStagesEndDiscardsIt) {
  BootStage(22);
  auto& strike = *AbilitiesManager::Instance().gameObject().GetComponent<AirSupportController>();
  host::ParticleEffect* splash = strike.splashEffect->GetComponent<host::ParticleEffect>();
  const host::Vec3 target{Universe().fence->transform().position().x - 4.0f, 0.15f, 1.0f};
  // Called directly, so neither the button, its cooldown nor an energy cost plays a part in this
  // test.
  strike.StartSplashDamage(target);
  host_.Seconds(1.0);
  Universe().Pause();
  // Four seconds have passed since the call, well beyond the usual delay, so a wait that ignored
  // the pause would have ended by now.
  host_.Seconds(3.0);
  EXPECT_FALSE(strike.isAirUnitFall()) << "the call waits while the battle is paused";
  EXPECT_EQ(splash->playCount(), 0);
  Universe().UnPause();
  // 1.0 s before the pause and 0.7 s after it make 1.7 s of waiting; the next 0.2 s completes it.
  host_.Seconds(0.7);
  EXPECT_FALSE(strike.isAirUnitFall());
  host_.Seconds(0.2);
  EXPECT_TRUE(strike.isAirUnitFall()) << "the rest of the wait runs after the resume";
  ASSERT_TRUE(RunUntil([&] { return splash->playCount() > 0; }, 120));

  // A call still waiting when the stage ends never lands.
  strike.StartSplashDamage(target);
  host_.Seconds(1.0);
  Universe().GameOver(LevelResult::failed);
  host_.Seconds(3.0);
  EXPECT_FALSE(strike.isAirUnitFall());
  EXPECT_FALSE(strike.airUnit->activeSelf());
  // The one play belongs to the first strike; the second call added none.
  EXPECT_EQ(splash->playCount(), 1);
}

TEST_F(AbilitiesTest, AnEmpGrenadeFreezesWhereItLandsAndItsFieldStaysForTheStopTime) {
  BootStage(18);
  Universe().grenadeType = GrenadeType::EMPGrenade;
  EnemyController* enemy = WaitForEnemy(Universe().fence->transform().position().x - 8.0f);
  ASSERT_NE(enemy, nullptr);
  auto& grenade = *AbilitiesManager::Instance().empGrenade->GetComponent<EMPGrenadeController>();
  const host::Vec3 p = enemy->transform().position();
  // Skips the drag and aims ahead by the enemy's speed times 1.7 s, close to the time until the
  // grenade lands.
  AbilitiesManager::Instance().StartAbility(Ability::grenade, {p.x + enemy->speedEnemy * 1.7f, 0.15f, p.z});
  ASSERT_TRUE(RunUntil([&] { return grenade.isFrozen(); }, 60 * 2));
  EXPECT_TRUE(enemy->isFrozen) << "the enemy it landed on is held";
  EXPECT_TRUE(grenade.gameObject().activeSelf());
  // Runs just past the stop time, after which the field must be over and its object hidden.
  host_.Seconds(grenade.stopTime + 0.1);
  EXPECT_FALSE(grenade.isFrozen());
  EXPECT_FALSE(grenade.gameObject().activeSelf());
}

}  // namespace
}  // namespace vexa
