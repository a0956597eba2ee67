// Boss fights in the real Level scene: the entrance of every fifth stage, each boss's attack cycle
// at the barrier, freezes and knock-backs during the attack and during the death, the death paid once,
// and the stage won only when every boss has left the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/enemies/defender_controller.h"
#include "battle/enemies/hoverbot_controller.h"
#include "battle/enemies/resurrector_controller.h"
#include "host/box_collider.h"
#include "host/layer_mask.h"
#include "host/physics.h"
#include "tests/battle/level_fixture.h"

namespace vexa {

namespace {

// One frame at 60 frames per second. Frame limits in the tests are written as 60 * seconds, so 60
// * 90 allows 90 seconds of game time.
constexpr float kDt = 1.0f / 60.0f;
// The barrier's x. Bosses approach it from smaller values, so a move towards negative x is a
// retreat.
constexpr float kFenceX = 3.0f;

}  // namespace

// The tests share one pattern: ReachBosses brings the stage to its boss wave, RunKillingEscorts
// advances to the phase of interest, and RecordHits measures what reaches the barrier from there.
// Escorts are killed all along, so that the damage measured comes from the bosses.
class BossFightTest : public LevelSceneTest {
 protected:
  // Plays the stage to its boss entrance with every wave and escort killed on sight; the barrier is
  // made strong enough that only what a test measures matters.
  void ReachBosses(int stage) {
    Boot(stage);
    // Current and maximum health are raised together, so the barrier stays full and no ordinary
    // attack ends the stage during a measurement.
    Universe().maxFenceHP = Universe().fenceHP = 1e5f;
    ASSERT_TRUE(RunUntil(
        [] {
          KillAll();
          return Spawner().currentState == SpawnState::spawningComplete;
        },
        60 * 400))
        << "no boss entrance on stage " << stage;
    ASSERT_FALSE(Universe().bossObjects.empty());
  }

  // Skips references whose object is gone. The pointers do not own the bosses, and the list
  // shrinks when a boss leaves the field, so a fresh call can return fewer.
  static std::vector<BossController*> Bosses() {
    std::vector<BossController*> out;
    for (const auto& ref : Universe().bossObjects) {
      if (ref) out.push_back(ref->GetComponent<BossController>());
    }
    return out;
  }
  // Throws for a missing index or another boss kind, which gtest reports as a failed test, so
  // callers get a usable reference without checking it.
  template <class T>
  static T& Boss(size_t index = 0) {
    T* boss = dynamic_cast<T*>(Bosses().at(index));
    if (boss == nullptr) throw std::logic_error("not the expected boss kind");
    return *boss;
  }

  // Steps frames with the escorts killed, recording every drop of the barrier's health.
  struct Hit {
    // Seconds since the recording began, taken at the end of the frame in which the health fell.
    float at;
    float damage;
  };
  // Compares the barrier's health before and after each frame, so several hits within one frame
  // come out as a single entry with their sum. The callback runs after the escorts die and before
  // the frame is stepped.
  std::vector<Hit> RecordHits(float seconds, const std::function<void()>& eachFrame = {}) {
    std::vector<Hit> hits;
    // Rounded and not cut off, because a product such as 2.4 * 60 may land just below the whole
    // number and lose a frame.
    const int frames = static_cast<int>(std::lround(seconds * 60.0f));
    for (int i = 0; i < frames; ++i) {
      KillAll();
      if (eachFrame) eachFrame();
      const float before = Universe().fenceHP;
      host_.Frames(1);
      // Near 1e5 a float moves in steps of 1/128, about 0.008. The difference is therefore
      // slightly coarse, and the tests compare single hits to within 0.01.
      if (Universe().fenceHP < before - 1e-3f) hits.push_back({static_cast<float>(i + 1) * kDt, before - Universe().fenceHP});
    }
    return hits;
  }

  // Kills the escorts before it asks whether the goal is reached. The result is false when the
  // frames run out first, which some tests expect.
  bool RunKillingEscorts(const std::function<bool()>& done, int maxFrames) {
    return RunUntil(
        [&] {
          KillAll();
          return done();
        },
        maxFrames);
  }

  // Goes through the normal damage path with one point more than the boss has left, so death,
  // experience and coins are handled as in play.
  static void Kill(BossController& boss) {
    Universe().DamageEnemy(boss.gameObject(), boss.hp + 1.0f, PlayerDamageType::weapon);
  }
};

struct EntranceCase {
  int stage;
  std::string boss;
  size_t count;
};

class BossEntranceTest : public BossFightTest, public ::testing::WithParamInterface<EntranceCase> {};

TEST_P(BossEntranceTest, TheStageFieldsItsBossesInTheirBandsWithTheEscort) {
  const EntranceCase c = GetParam();
  ReachBosses(c.stage);
  const std::vector<BossController*> bosses = Bosses();
  ASSERT_EQ(bosses.size(), c.count);
  EXPECT_EQ(Universe().isTwoBossOnLevel, c.count == 2);
  EXPECT_EQ(Spawner().spawnedEnemies(), Spawner().plan().baseUnitsQuantity + Spawner().plan().bossWaveContent);
  for (size_t i = 0; i < bosses.size(); ++i) {
    BossController& boss = *bosses[i];
    EXPECT_EQ(boss.BossName(), c.boss);
    const float z = boss.transform().position().z;
    EXPECT_GE(z, boss.minZ - 1e-4f);
    EXPECT_LE(z, boss.maxZ + 1e-4f);
    // With an attack range of 8, for example, the boss must start at x below 3 - 4 = -1.
    EXPECT_LT(boss.transform().position().x, kFenceX - boss.attackRange * 0.5f) << "a boss comes in from afar";
    EXPECT_GT(boss.hp, 0.0f);
    EXPECT_EQ(boss.hp, boss.maxHp);
    // The spawner's band, narrowed so that the whole body stays on the screen's width of the field.
    const float half = 0.5f * boss.boxCollider()->size.x * boss.transform().lossyScale().x + 0.6f;
    // Two bosses share the field: the first gets the positive side from 0.7 and the second the
    // negative side up to -0.7, so their bands stay 1.4 apart. A lone boss gets nearly the whole
    // width.
    const float low = c.count == 2 ? (i == 0 ? 0.7f : -5.7f) : -5.75f;
    const float high = c.count == 2 ? (i == 0 ? 4.54f : -0.7f) : 4.54f;
    // The tighter of the two limits wins. If the half width were 5 and half the body with its
    // margin 1.6, the lower end would be -3.4 and not -5.75.
    EXPECT_FLOAT_EQ(boss.minZ, std::max(low, -SpawnManager::kBandHalfWidth + half));
    EXPECT_FLOAT_EQ(boss.maxZ, std::min(high, SpawnManager::kBandHalfWidth - half));
    EXPECT_GE(boss.minZ - half, -SpawnManager::kBandHalfWidth - 1e-4f);
    EXPECT_LE(boss.maxZ + half, SpawnManager::kBandHalfWidth + 1e-4f);
  }
}

// Stages 5, 10 and 15 bring one boss of each kind, and 30 brings a pair. The lambda builds names
// such as Stage5, since gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Stages, BossEntranceTest,
                         ::testing::Values(EntranceCase{5, "Resurrector", 1}, EntranceCase{10, "Hoverbot", 1},
                                           EntranceCase{15, "Defender", 1}, EntranceCase{30, "Defender", 2}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

class BossHoldTest : public BossFightTest, public ::testing::WithParamInterface<int> {};

TEST_P(BossHoldTest, AnEmpOrAPauseDuringTheAttackHoldsTheBossAndTheAttackResumesAfter) {
  ReachBosses(GetParam());
  BossController& boss = *Bosses().at(0);
  ASSERT_TRUE(RunKillingEscorts([&] { return boss.currentMode == CharacterMode::timeout; }, 60 * 90))
      << boss.BossName() << " never attacked";
  // Moves some frames into the attack, so that the pause and the EMP interrupt it midway.
  host_.Frames(10);

  // The pause holds everything where it is.
  Universe().Pause();
  const host::Vec3 at = boss.transform().position();
  const CharacterMode mode = boss.currentMode;
  // Frames go on being stepped for three seconds; the pause has to hold the boss although the host
  // keeps running.
  EXPECT_TRUE(RecordHits(3.0f).empty());
  EXPECT_EQ(boss.transform().position(), at);
  EXPECT_EQ(boss.currentMode, mode);
  Universe().UnPause();

  // An EMP drops the attack; nothing reaches the barrier until it wears off.
  Universe().FreezeEnemies(50.0f, 0.0f, PlayerDamageType::abilityempfield, boss.transform().position(), 2.5f);
  EXPECT_TRUE(boss.isFrozen);
  EXPECT_EQ(boss.currentMode, CharacterMode::idle) << boss.BossName();
  EXPECT_EQ(Universe().statsEMPFieldHits, 1);
  // Stops a tenth of a second before the 2.5 s freeze ends, so that the end itself cannot blur the
  // check. The next recording runs across it.
  EXPECT_TRUE(RecordHits(2.4f).empty()) << boss.BossName() << " fired while frozen";
  const std::vector<Hit> after = RecordHits(15.0f);
  EXPECT_FALSE(boss.isFrozen);
  EXPECT_FALSE(after.empty()) << boss.BossName() << " never attacked again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossHoldTest, ::testing::Values(5, 10, 15),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

TEST_F(BossFightTest, BossValuesGrowWithTheStageAndTheHarderStagesAddAThird) {
  // Stage 20 is a resurrector stage of the harder kind: 1.3 times the health, 1.1 times the damage.
  ReachBosses(20);
  host_.Frames(1);
  auto& boss = Boss<ResurrectorController>();
  // The template's own values, before any stage growth.
  host::GameObject& copy = host::GameObject::Instantiate(Spawner().repairmech);
  const auto& base = *copy.GetComponent<ResurrectorController>();
  const float stage = 20.0f;
  // For stage 20 the factor is (1 + 20/120) * 1.3, about 1.517, so a base health of 1200 becomes
  // 1820.
  EXPECT_NEAR(boss.maxHp, base.maxHp * (1.0f + stage / 120.0f) * 1.3f, 0.05f);
  EXPECT_EQ(boss.hp, boss.maxHp);
  // Here the factor is (1 + 20/150) * 1.1, about 1.247, so a base damage of 30 becomes 37.4.
  EXPECT_NEAR(boss.damage, base.damage * (1.0f + stage / 150.0f) * 1.1f, 1e-3f);
  // Integer division drops the fraction: a base of 100 gives 2000 / 300 = 6, hence 106. Coins are
  // cut off in the same way, and 100 become 108.
  EXPECT_EQ(boss.experience, base.experience + base.experience * 20 / 300);
  EXPECT_EQ(boss.coins, base.coins + static_cast<int>(base.coins * 20.0 / 250.0));
}

TEST_F(BossFightTest, TheDefenderFiresItsVolleyAtItsPaceThenStrikesForTripleDamageAndRetreats) {
  ReachBosses(15);
  auto& defender = Boss<DefenderController>();
  ASSERT_TRUE(RunKillingEscorts([&] { return defender.currentMode == CharacterMode::timeout; }, 60 * 60))
      << "the defender never came in range";
  EXPECT_TRUE(defender.CanAttack());
  const int shots = defender.hitCount;
  EXPECT_GE(shots, 3);
  EXPECT_LE(shots, 7);
  const float shot = defender.damage;
  // The window must also hold the strike after the last wait. It comes one wait and 2.3 s after
  // the final shot, so 6 s suffice while a wait is shorter than 3.7 s.
  const std::vector<Hit> hits = RecordHits(shots * defender.attackTimeout() + 6.0f);
  ASSERT_EQ(hits.size(), static_cast<size_t>(shots + 1));
  for (int i = 0; i < shots; ++i) {
    EXPECT_NEAR(hits[static_cast<size_t>(i)].damage, shot, 1e-2f);
    // With a wait of 0.8 s the shots land at 0.8, 1.6 and 2.4 s: the first one is preceded by a
    // full wait too.
    EXPECT_NEAR(hits[static_cast<size_t>(i)].at, (i + 1) * defender.attackTimeout(), 2.5f * kDt) << "shot " << i;
  }
  // Two seconds of charge-up and 0.3 s of dash after the last wait.
  const Hit& strike = hits.back();
  EXPECT_NEAR(strike.damage, 3.0f * shot, 3e-2f);
  // Three shots at 0.8 s put the strike at 4 * 0.8 + 2.3 = 5.5 s.
  EXPECT_NEAR(strike.at, (shots + 1) * defender.attackTimeout() + 2.3f, 4.0f * kDt);
  // Then it retreats into the band and pauses.
  RunKillingEscorts([&] { return defender.currentMode == CharacterMode::idle; }, 60 * 4);
  const host::Vec3 p = defender.transform().position();
  EXPECT_GE(p.x, -11.0f - 1e-3f);
  EXPECT_LE(p.x, -5.0f + 1e-3f);
  EXPECT_GE(p.z, defender.minZ - 1e-3f);
  EXPECT_LE(p.z, defender.maxZ + 1e-3f);
  // The strike is used up and must not be pending when the next attack begins.
  EXPECT_FALSE(defender.readyToFlash());
}

TEST_F(BossFightTest, AnEmpDuringTheChargeUpCancelsTheFlashStrikeAndAKnockBackGlidesTheDefenderBack) {
  ReachBosses(15);
  auto& defender = Boss<DefenderController>();
  ASSERT_TRUE(RunKillingEscorts([&] { return defender.flashing(); }, 60 * 90));
  host_.Frames(30);  // half a second into the charge-up
  const float hpBefore = defender.hp;
  Universe().FreezeEnemies(100.0f, 0.1f, PlayerDamageType::abilityempgrenade, defender.transform().position(), 3.0f);
  EXPECT_TRUE(defender.isFrozen);
  EXPECT_FALSE(defender.flashing());
  EXPECT_EQ(defender.currentMode, CharacterMode::idle);
  // The share is taken from the maximum health: 0.1 of 2000 would be 200, and the boss loses 100.
  EXPECT_NEAR(hpBefore - defender.hp, defender.maxHp * 0.1f * 0.5f, 0.01f) << "a boss takes half an EMP's share";
  EXPECT_FALSE(defender.animator()->enabled());
  const float x = defender.transform().position().x;
  EXPECT_TRUE(RecordHits(2.9f).empty()) << "no strike, no shots while frozen";
  EXPECT_EQ(defender.transform().position().x, x);
  // Ten frames more bring the time to about 3.07 s, just past the 3 s freeze.
  host_.Frames(10);
  EXPECT_FALSE(defender.isFrozen);
  EXPECT_TRUE(defender.animator()->enabled());

  // A knock-back during the attack wait glides it back over a third of a second.
  ASSERT_TRUE(RunKillingEscorts([&] { return defender.currentMode == CharacterMode::timeout; }, 60 * 30));
  const float start = defender.transform().position().x;
  defender.PushedBy(-3.0f);
  EXPECT_EQ(defender.currentMode, CharacterMode::pushBack);
  // Ten frames are half of the 20-frame glide, so the boss has to be strictly between start and
  // target; a jump straight to the target would fail here.
  host_.Frames(10);
  const float midway = defender.transform().position().x;
  EXPECT_LT(midway, start - 0.5f);
  EXPECT_GT(midway, start - 3.0f);
  host_.Frames(10);
  EXPECT_NEAR(defender.transform().position().x, start - 3.0f, 1e-3f);
  EXPECT_EQ(defender.currentMode, CharacterMode::walking);
  // No offset may be left over, or it would add to a later knock-back.
  EXPECT_EQ(defender.pushBackX, 0.0f);
}

TEST_F(BossFightTest, ADyingBossStaysDeadIsPaidOnceAndTheStageEndsOnlyWhenItHasLeftTheField) {
  ReachBosses(15);
  auto& defender = Boss<DefenderController>();
  ASSERT_TRUE(RunKillingEscorts([&] { return defender.flashing(); }, 60 * 90));
  // Noted before the kill, so that the sums below show exactly one payment.
  const int experience = Universe().levelExperience;
  const int coins = Universe().levelCoins;
  // Killed in the same frame as the last escort.
  KillAll();
  Kill(defender);
  EXPECT_EQ(defender.currentMode, CharacterMode::death);
  EXPECT_FALSE(defender.flashing()) << "the flash strike dies with the boss";
  EXPECT_EQ(Universe().levelExperience, experience + defender.experience);
  EXPECT_EQ(Universe().levelCoins, coins + defender.coins);
  const host::Vec3 at = defender.transform().position();
  // Hits, an EMP and a ram during the death sequence, while its collider is still on.
  Universe().DamageEnemy(defender.gameObject(), 1000.0f, PlayerDamageType::weapon);
  Universe().SplashDamageForEnemy(50.0f, 1000.0f, PlayerDamageType::abilitygrenade, at, true);
  Universe().FreezeEnemies(50.0f, 1.0f, PlayerDamageType::abilityempgrenade, at, 5.0f);
  defender.PushedBy(4.0f);
  EXPECT_EQ(Universe().levelExperience, experience + defender.experience) << "paid once";
  EXPECT_EQ(defender.currentMode, CharacterMode::death);
  EXPECT_FALSE(defender.isFrozen);
  EXPECT_TRUE(defender.animator()->enabled());
  EXPECT_EQ(Universe().statsEMPGrenadesHits, 0);
  const float barrier = Universe().fenceHP;

  // The destruction clip (2.4 s) plays after 0.6 s, the boss leaves the list 1 s after it ends.
  int frames = 0;
  while (!Universe().isGameOver() && frames < 60 * 10) {
    host_.Frames(1);
    ++frames;
    // One second in, the destruction clip is running, so the freeze and the push are tried in a
    // second phase of the death as well.
    if (frames == 60) {
      Universe().FreezeEnemies(50.0f, 1.0f, PlayerDamageType::abilityempfield, at, 5.0f);
      defender.PushedBy(4.0f);
    }
  }
  ASSERT_TRUE(Universe().isGameOver());
  // The parts add up to 4 s, or 240 frames, with three frames of slack.
  EXPECT_NEAR(frames * kDt, 0.6f + 2.4f + 1.0f, 3.0f * kDt);
  EXPECT_TRUE(defender.leftField());
  EXPECT_FALSE(defender.boxCollider()->enabled());
  // Exact equality, as neither push may have moved the body at all.
  EXPECT_EQ(defender.transform().position().x, at.x);
  EXPECT_EQ(Universe().fenceHP, barrier) << "a dying boss fires at nothing";
  EXPECT_EQ(Flow().levelResult, LevelResult::complete);
  EXPECT_EQ(Count("level_finish"), 1);
  // The dissolve goes on after the end and then the body goes.
  ASSERT_TRUE(RunUntil([&] { return !defender.gameObject().activeSelf(); }, 60 * 10));
  // Counted again after the body has gone, because its late removal must not finish the stage a
  // second time.
  EXPECT_EQ(Count("level_finish"), 1);
}

TEST_F(BossFightTest, TwoBossesMustBothBeGoneBeforeTheStageIsWon) {
  ReachBosses(30);
  ASSERT_EQ(Bosses().size(), 2u);
  BossController& first = *Bosses()[0];
  BossController& second = *Bosses()[1];
  Kill(first);
  // Eight seconds are twice a defender's 4 s death sequence, so the first boss has certainly left
  // the field and only the second keeps the stage open.
  EXPECT_FALSE(RunKillingEscorts([] { return Universe().isGameOver(); }, 60 * 8));
  EXPECT_EQ(Universe().bossObjects.size(), 1u);
  EXPECT_GT(second.hp, 0.0f);
  Kill(second);
  EXPECT_TRUE(RunKillingEscorts([] { return Universe().isGameOver(); }, 60 * 8));
  EXPECT_EQ(Flow().levelResult, LevelResult::complete);
}

TEST_F(BossFightTest, TheHoverbotIsUntouchableInTheAirAndHittableOnTheGround) {
  ReachBosses(10);
  auto& hoverbot = Boss<HoverbotController>();
  // Its volley: shots at its pace after the gun opens.
  ASSERT_TRUE(RunKillingEscorts([&] { return hoverbot.currentMode == CharacterMode::timeout; }, 60 * 60));
  const int shots = hoverbot.hitCount;
  EXPECT_GE(shots, 4);
  EXPECT_LE(shots, 6);
  const std::vector<Hit> hits = RecordHits(1.5f + shots * hoverbot.attackTimeout() + 0.5f);
  ASSERT_EQ(hits.size(), static_cast<size_t>(shots));
  // With a wait of 0.5 s the first shot would land at 2.0 s: 1.5 s for the gun and then one full
  // wait.
  EXPECT_NEAR(hits.front().at, 1.5f + hoverbot.attackTimeout(), 2.5f * kDt) << "the gun opens first";
  for (const Hit& hit : hits) EXPECT_NEAR(hit.damage, hoverbot.damage, 1e-2f);

  ASSERT_TRUE(RunKillingEscorts([&] { return hoverbot.airborne(); }, 60 * 10));
  const float hp = hoverbot.hp;
  // The root object stays at this spot during the leap while the visual rises, so area effects
  // aimed here would reach the boss if it could still be hit.
  const host::Vec3 ground = hoverbot.transform().position();
  EXPECT_FALSE(hoverbot.shadow->activeSelf());
  host_.Frames(60);
  EXPECT_GT(hoverbot.visualTransform->position().y, 10.0f) << "the body is out of sight";
  Universe().DamageEnemy(hoverbot.gameObject(), 500.0f, PlayerDamageType::weapon);
  Universe().SplashDamageForEnemy(50.0f, 500.0f, PlayerDamageType::abilitygrenade, ground, false);
  Universe().FreezeEnemies(50.0f, 1.0f, PlayerDamageType::abilityempgrenade, ground, 3.0f);
  // Runs along the ground at a height of 1.5, from 20 units to the left and straight through the
  // root. It may meet an escort, so only a hit on the hoverbot itself counts as wrong.
  const host::Ray across{ground + host::Vec3{-20.0f, 1.5f, 0.0f}, host::Vec3::right()};
  const auto hit = host::Engine::Current().physics().Raycast(across, 100.0f, host::LayerMask::Of(host::LayerMask::kEnemies));
  EXPECT_FALSE(hit.has_value() && hit->gameObject() == &hoverbot.gameObject());
  EXPECT_EQ(hoverbot.hp, hp);
  EXPECT_FALSE(hoverbot.isFrozen);
  // While it is up there alive the stage cannot end.
  EXPECT_FALSE(RunKillingEscorts([] { return Universe().isGameOver(); }, 60 * 3));

  ASSERT_TRUE(RunKillingEscorts([&] { return !hoverbot.airborne(); }, 60 * 8));
  EXPECT_EQ(hoverbot.currentMode, CharacterMode::idle);
  const host::Vec3 landed = hoverbot.transform().position();
  EXPECT_GE(landed.x, -8.0f - 1e-3f);
  EXPECT_LE(landed.x, -1.5f + 1e-3f);
  EXPECT_GE(landed.z, hoverbot.minZ - 1e-3f);
  EXPECT_LE(landed.z, hoverbot.maxZ + 1e-3f);
  EXPECT_NEAR(landed.y, 0.0f, 1e-4f);
  // The visual must be back at zero offset from its root, or the body seen and the body hit would
  // lie apart.
  EXPECT_EQ(hoverbot.visualTransform->localPosition(), host::Vec3{});
  EXPECT_TRUE(hoverbot.shadow->activeSelf());
  // Repeats a weapon hit that had no effect in the air; on the ground it must take its full 100.
  Universe().DamageEnemy(hoverbot.gameObject(), 100.0f, PlayerDamageType::weapon);
  EXPECT_NEAR(hoverbot.hp, hp - 100.0f, 1e-3f);
  EXPECT_TRUE(hoverbot.statusBar->activeSelf());
}

TEST_F(BossFightTest, AnEmpJustBeforeTakeOffDoesNotStopTheLeap) {
  ReachBosses(10);
  auto& hoverbot = Boss<HoverbotController>();
  ASSERT_TRUE(RunKillingEscorts([&] { return hoverbot.readyToJump(); }, 60 * 60));
  ASSERT_FALSE(hoverbot.airborne()) << "the first 0.4 s of a leap are on the ground";
  Universe().FreezeEnemies(50.0f, 0.0f, PlayerDamageType::abilityempgrenade, hoverbot.transform().position(), 2.0f);
  EXPECT_TRUE(hoverbot.isFrozen);
  // The limit of 60 frames is shorter than the 2 s freeze, so the take-off has to happen while the
  // boss is still frozen.
  ASSERT_TRUE(RunKillingEscorts([&] { return hoverbot.airborne(); }, 60));
  ASSERT_TRUE(RunKillingEscorts([&] { return !hoverbot.airborne(); }, 60 * 8));
  EXPECT_EQ(hoverbot.currentMode, CharacterMode::idle);
  EXPECT_FALSE(hoverbot.readyToJump());
}

TEST_F(BossFightTest, TheResurrectorZigzagsInsideItsBandFiresInRangeAndNeverWalksIntoTheBarrier) {
  ReachBosses(5);
  host_.Frames(1);
  auto& resurrector = Boss<ResurrectorController>();
  std::vector<float> legEnds;
  float lastZ = resurrector.targetPosition().z;
  int fired = 0;
  int dodges = 0;
  CharacterMode last = resurrector.currentMode;
  // The callback sees 3600 frames. Dodges and volleys are counted when their mode is entered and
  // not in each frame of it, which is why the previous mode is kept.
  const std::vector<Hit> hits = RecordHits(60.0f, [&] {
    const host::Vec3 p = resurrector.transform().position();
    EXPECT_GE(p.z, resurrector.minZ - 1e-3f);
    EXPECT_LE(p.z, resurrector.maxZ + 1e-3f);
    EXPECT_LT(p.x, kFenceX);
    if (resurrector.targetPosition().z != lastZ) {
      EXPECT_NE(resurrector.targetPosition().z, lastZ) << "each leg or dodge goes to the other side";
      lastZ = resurrector.targetPosition().z;
      legEnds.push_back(lastZ);
    }
    if (resurrector.currentMode == CharacterMode::attackmove && last != CharacterMode::attackmove) ++dodges;
    if (resurrector.currentMode == CharacterMode::timeout && last != CharacterMode::timeout) ++fired;
    last = resurrector.currentMode;
  });
  EXPECT_GE(legEnds.size(), 3u);
  for (size_t i = 1; i < legEnds.size(); ++i) EXPECT_NE(legEnds[i], legEnds[i - 1]);
  EXPECT_TRUE(resurrector.InRange());
  EXPECT_GT(dodges, 0);
  ASSERT_FALSE(hits.empty());
  for (const Hit& hit : hits) EXPECT_NEAR(hit.damage, resurrector.damage, 1e-2f);
}

TEST_F(BossFightTest, TheResurrectorsDeathOutlivesTheEndOfTheStage) {
  ReachBosses(5);
  host_.Frames(1);
  auto& resurrector = Boss<ResurrectorController>();
  Kill(resurrector);
  // A tenth of a second, so that the death has begun but is far from over when the stage ends.
  host_.Frames(6);
  // The barrier falls meanwhile: every tween of the stage is discarded.
  Universe().DealDamage(2e5f, {});
  ASSERT_TRUE(Universe().isGameOver());
  EXPECT_EQ(Flow().levelResult, LevelResult::failed);
  host_.Frames(60);
  // The clip plays a second later although the stage's tweens are gone, so the death sequence must
  // not depend on them.
  EXPECT_TRUE(resurrector.animator()->IsInState(0, "Destruction"));
  ASSERT_TRUE(RunUntil([&] { return !resurrector.gameObject().activeSelf(); }, 60 * 12)) << "it dissolves away";
}

}  // namespace vexa
