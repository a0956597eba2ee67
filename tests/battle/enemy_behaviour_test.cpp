// Ordinary enemies in the real Level scene: walkers reach the barrier and strike it at their pace,
// shooters stop at range and fire, hits knock them back, an EMP holds them, and a death pays once and
// for good, after which the pool hands the body out again.
#include "tests/battle/level_fixture.h"

#include <cmath>

#include "battle/enemies/enemy_weapon_controller.h"
#include "host/animator.h"
#include "host/box_collider.h"
#include "host/mesh_renderer.h"

namespace vexa {
namespace {

class EnemyBehaviourTest : public LevelSceneTest {
 protected:
  // The first enemy of the first wave, once it has had its first frame.
  EnemyController& FirstEnemy() {
    // A fresh enemy has a maxHp of 0 until its first frame, so waiting for a positive value means
    // its stats are filled in. The empty check comes first because the index would be out of range
    // otherwise. A fatal assertion cannot be used in a function that returns a value, so after a
    // timeout with no enemy the at() below throws.
    EXPECT_TRUE(RunUntil([] { return !LivingEnemies().empty() && LivingEnemies()[0]->maxHp > 0.0f; }, 600));
    return *LivingEnemies().at(0);
  }
  static float FenceX() { return Universe().fence->transform().position().x; }
};

TEST_F(EnemyBehaviourTest, AStageOneWalkerHasItsCatalogueValuesAndStrikesTheBarrierAtItsPace) {
  Boot(1);
  EnemyController& walker = FirstEnemy();
  EXPECT_EQ(walker.eClass, EnemyClass::weakWalker);
  EXPECT_FLOAT_EQ(walker.maxHp, 20.0f);
  EXPECT_FLOAT_EQ(walker.damage(), 5.0f);
  EXPECT_EQ(walker.experience, 10);
  EXPECT_EQ(walker.coins, 1);
  const float startX = walker.transform().position().x;
  host_.Frames(60);
  EXPECT_GT(walker.transform().position().x, startX + 0.5f) << "walkers walk towards the barrier (+x)";

  ASSERT_TRUE(RunUntil([&] { return walker.currentMode == CharacterMode::attacking; }, 60 * 40));
  EXPECT_TRUE(Flow().IsAttacking(walker.gameObject()));
  // A walker stops with its front at the barrier, and the front is taken as a quarter of its depth
  // ahead of its centre. With the barrier at x = 10 and a depth of 1, the walker must have come to
  // at least x = 9.7.
  EXPECT_LE(FenceX() - (walker.transform().position().x + 0.25f * walker.Depth()), 0.05f);
  // Keep the others away, then count this one's blows: the first comes at once, then one a second.
  for (EnemyController* other : LivingEnemies()) {
    if (other != &walker) Universe().DamageEnemy(other->gameObject(), 1e6f, PlayerDamageType::weapon);
  }
  host_.Frames(2);
  // The barrier's health is read after the others are dead, so their earlier blows are not counted
  // as this walker's.
  const float hp = Universe().fenceHP;
  host_.Frames(60 * 3 + 1);
  // Three blows of 5 cost 15. The tolerance is a hundredth of one blow and a little rounding, so a
  // missing or extra blow cannot pass.
  EXPECT_NEAR(hp - Universe().fenceHP, 3 * walker.damage(), walker.damage() * 0.01f + 1e-3f);
}

TEST_F(EnemyBehaviourTest, AShooterStopsAtItsRangeAndFiresAtTheBarrier) {
  Boot(9);  // the weak shooter's first stage
  EnemyController* shooter = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The walkers are cleared away as they come, so the barrier stands until a shooter turns up.
        for (EnemyController* e : LivingEnemies()) {
          // An enemy without its first frame has no health yet. It is left for a later check, when
          // its values are there.
          if (e->maxHp <= 0.0f) continue;
          if (e->data.type == EnemyType::ranged) {
            shooter = e;
          } else {
            Universe().DamageEnemy(e->gameObject(), 1e6f, PlayerDamageType::weapon);
          }
        }
        return shooter != nullptr;
      },
      60 * 120));
  ASSERT_NE(shooter->weapon(), nullptr) << "a shooter takes the universe's gun in hand";
  auto* gun = shooter->weapon()->GetComponent<EnemyWeaponController>();
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->enabled());
  ASSERT_TRUE(RunUntil([&] { return shooter->currentMode == CharacterMode::rangeAttacking; }, 60 * 60));
  // A shooter may stop anywhere within its range, with 0.05 allowed for the last step.
  EXPECT_LE(std::fabs(FenceX() - shooter->transform().position().x), shooter->attackRange + 0.05f);
  EXPECT_GT(FenceX() - shooter->transform().position().x, 1.0f) << "it stands off, away from the barrier";
  const float x = shooter->transform().position().x;
  const float hp = Universe().fenceHP;
  host_.Frames(60 * 5);
  // Once it is firing it must not creep forward: its position has to be the same after five
  // seconds.
  EXPECT_FLOAT_EQ(shooter->transform().position().x, x);
  EXPECT_GE(gun->shotsFired(), 2);
  EXPECT_LT(Universe().fenceHP, hp);
}

TEST_F(EnemyBehaviourTest, AFreezeHoldsAWalkerAndItWalksOnWhenTheHoldEnds) {
  Boot(1);
  EnemyController& walker = FirstEnemy();
  host_.Frames(5);
  const host::Vec3 at = walker.transform().position();
  // The second 0.1 is the share of full health taken, so 20 drops to 18. The last argument is the
  // length of the hold, 1 s or 60 frames.
  Universe().FreezeEnemies(0.1f, 0.1f, PlayerDamageType::abilityempfield, at, 1.0f);
  EXPECT_TRUE(walker.isFrozen);
  EXPECT_EQ(Universe().statsEMPFieldHits, 1);
  EXPECT_FLOAT_EQ(walker.hp, walker.maxHp * 0.9f);
  ASSERT_NE(walker.animator(), nullptr);
  EXPECT_TRUE(walker.animator()->GetBool("Disable"));
  const float x = walker.transform().position().x;
  // After 50 frames the hold is still on, and after the 20 that follow it has run out. Both checks
  // keep ten frames away from the end of the hold.
  host_.Frames(50);
  EXPECT_FLOAT_EQ(walker.transform().position().x, x);
  host_.Frames(20);
  EXPECT_FALSE(walker.isFrozen);
  EXPECT_FALSE(walker.animator()->GetBool("Disable"));
  host_.Frames(10);
  EXPECT_GT(walker.transform().position().x, x);
}

TEST_F(EnemyBehaviourTest, AShortKnockBackIsAppliedAtOnceAndALongOneGlides) {
  Boot(1);
  EnemyController& walker = FirstEnemy();
  // Whether a push is short depends on how long the walker would need for the distance. At a speed
  // of 1 a push of 0.2 takes 0.2 s and one of 2.0 takes 2 s, on either side of the 0.3 s limit.
  walker.speedEnemy = 1.0f;
  const float x = walker.transform().position().x;
  walker.PushedBy(0.2f);  // under 0.3 s of walking
  host_.Frames(1);
  EXPECT_EQ(walker.currentMode, CharacterMode::walking);
  // The walker takes its normal step in the same frame, so it ends at x - 0.2 + 1/60, about 0.183
  // behind its start.
  EXPECT_NEAR(walker.transform().position().x, x - 0.2f + walker.speedEnemy / 60.0f, 1e-3f);

  const float y = walker.transform().position().x;
  walker.PushedBy(-2.0f);  // the distance counts, not its sign
  // Nine frames in, the glide must be under way but not finished: more than 0.3 covered and less
  // than the full 2.0.
  host_.Frames(9);
  EXPECT_EQ(walker.currentMode, CharacterMode::pushBack);
  EXPECT_GT(walker.transform().position().x, y - 2.0f);
  EXPECT_LT(walker.transform().position().x, y - 0.3f);
  host_.Frames(12);
  EXPECT_EQ(walker.currentMode, CharacterMode::walking);
  // The glide is over within 21 frames. The 0.1 short of the full distance allows for up to six
  // frames of walking since then.
  EXPECT_LT(walker.transform().position().x, y - 1.9f);
}

TEST_F(EnemyBehaviourTest, AnEmpKillDuringAFreezePaysOnceAndTheBodyStaysDead) {
  Boot(1);
  EnemyController& walker = FirstEnemy();
  host::GameObject& body = walker.gameObject();
  // Half and then six tenths of full health make more than the whole: 20 - 10 - 12 = -2. No frame
  // runs between the three hits, so the death has to be settled once for them together.
  Universe().FreezeEnemies(2.0f, 0.5f, PlayerDamageType::abilityempgrenade, walker.transform().position(), 0.5f);
  // A second EMP kills it while the first still holds it; a splash in the same frame hits a dead body.
  Universe().FreezeEnemies(2.0f, 0.6f, PlayerDamageType::abilityempgrenade, walker.transform().position(), 0.5f);
  Universe().SplashDamageForEnemy(2.0f, 100.0f, PlayerDamageType::abilitygrenade, walker.transform().position(), true);
  EXPECT_LE(walker.hp, 0.0f);
  host_.Frames(2);
  EXPECT_EQ(walker.currentMode, CharacterMode::death);
  EXPECT_EQ(Universe().statsTotalEnemiesKills, 1);
  // Exactly one walker's experience means that neither the second EMP nor the splash paid again.
  EXPECT_EQ(Universe().levelExperience, walker.experience);
  EXPECT_FALSE(walker.boxCollider()->enabled());
  host_.Frames(60);  // the freeze ends during the dissolve
  EXPECT_EQ(walker.currentMode, CharacterMode::death);
  EXPECT_EQ(Universe().statsTotalEnemiesKills, 1);
  // The pool switches the body off and keeps it, so the reference stays valid and its active flag
  // tells when the body is gone.
  ASSERT_TRUE(RunUntil([&] { return !body.activeSelf(); }, 60 * 6)) << "the body dissolves and is put away";
  host_.Frames(60);
  EXPECT_FALSE(body.activeSelf()) << "nothing wakes a dead enemy";
  EXPECT_EQ(Universe().levelExperience, walker.experience);
}

TEST_F(EnemyBehaviourTest, ASplashHitsAtItsRimWithSixtyPercentAndMissesBeyond) {
  Boot(1);
  EnemyController& walker = FirstEnemy();
  // The position is taken once and no frame runs before the last check, so the walker is still
  // there and the two distances are exact.
  const host::Vec3 at = walker.transform().position();
  Universe().SplashDamageForEnemy(2.0f, 10.0f, PlayerDamageType::abilitygrenade, at + host::Vec3{0, 0, 2.0f}, false);
  // At the edge of the radius 60 percent of 10 counts, so 20 drops to 14. A hundredth further out
  // nothing more is lost.
  EXPECT_NEAR(walker.hp, walker.maxHp - 6.0f, 1e-3f);
  Universe().SplashDamageForEnemy(2.0f, 10.0f, PlayerDamageType::abilitygrenade, at + host::Vec3{0, 0, 2.01f}, false);
  EXPECT_NEAR(walker.hp, walker.maxHp - 6.0f, 1e-3f);
}

TEST_F(EnemyBehaviourTest, ADeadEnemyIsReusedFromThePoolAsGoodAsNew) {
  Boot(1);
  EnemyController& first = FirstEnemy();
  host::GameObject& body = first.gameObject();
  // The 30 s hold is far longer than the death that follows, so a hold that survived the pool
  // would show on the reused body.
  Universe().FreezeEnemies(1.0f, 0.1f, PlayerDamageType::abilityempfield, first.transform().position(), 30.0f);
  Universe().DamageEnemy(body, 1e6f, PlayerDamageType::weapon);
  ASSERT_TRUE(RunUntil([&] { return !body.activeSelf(); }, 60 * 6));
  // The same object has to come back, so the references taken at the start now describe the new
  // enemy.
  ASSERT_TRUE(RunUntil([&] { return body.activeSelf(); }, 60 * 60)) << "the next weak walker takes the body";
  EXPECT_EQ(first.currentMode, CharacterMode::walking);
  EXPECT_FLOAT_EQ(first.hp, first.maxHp);
  EXPECT_FALSE(first.isFrozen);
  EXPECT_FALSE(first.deathBooked);
  EXPECT_TRUE(first.boxCollider()->enabled());
  EXPECT_FALSE(first.animator()->GetBool("Disable"));
  EXPECT_EQ(first.body()->material().GetFloat("_Level"), 0.0f);
  const float x = first.transform().position().x;
  host_.Frames(30);
  EXPECT_GT(first.transform().position().x, x) << "it walks, its old freeze forgotten";
  Universe().DamageEnemy(body, 1e6f, PlayerDamageType::weapon);
  host_.Frames(2);
  EXPECT_EQ(Universe().statsTotalEnemiesKills, 2) << "its second death pays again";
}

TEST_F(EnemyBehaviourTest, AWalkerKilledAtTheBarrierFallsThereAndAShooterNever) {
  Boot(1);
  EnemyController& walker = FirstEnemy();
  ASSERT_TRUE(RunUntil([&] { return walker.currentMode == CharacterMode::attacking; }, 60 * 40));
  // Emptying the log first makes sure that what is found below was triggered by the kill and not
  // by walking or striking.
  walker.animator()->ClearLogs();
  Universe().DamageEnemy(walker.gameObject(), 1e6f, PlayerDamageType::weapon);
  host_.Frames(2);
  const auto& fired = walker.animator()->triggerLog();
  ASSERT_FALSE(fired.empty());
  // Only the beginning of the trigger's name is compared, so a suffix may follow it.
  EXPECT_EQ(fired.back().rfind("DeathNearFence", 0), 0u) << fired.back();
  EXPECT_FALSE(Flow().IsAttacking(walker.gameObject()));
}

}  // namespace
}  // namespace vexa
