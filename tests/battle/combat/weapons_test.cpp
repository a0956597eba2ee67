// The hero's weapons through the real Level scene and the test host's fingers: taps fire the gun once,
// a hold fires the rifle in bursts, the rocket flies and splashes, and the reload bar's three outcomes.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/combat/adrenalin_manager.h"
#include "config/game_data.h"
#include "battle/combat/reload_text_fx_controller.h"
#include "battle/combat/rocket_ammo_controller.h"
#include "host/text.h"
#include "host/particle_effect.h"
#include "tests/battle/combat/combat_fixture.h"

namespace vexa {
namespace {

// Drives the battle with simulated touches on host_ and then reads what they changed in the weapon
// in hand, the hero, the reload bar and the shot counters of Universe(). Each test boots its own
// stage. Those that aim wait for an enemy first, because its position gives the touch point.
// Health, clip and counters are copied before a touch and compared after it, so that order must
// stay. Where a state is slow to reach by play, a test writes bulletsInClip or calls the
// controller directly.
TEST_F(CombatTest, ATapOnAnEnemyFiresTheGunOnceAndDamagesIt) {
  BootStage(1);
  EnemyController* enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  const float hp = enemy->hp;
  const int clip = Weapon().bulletsInClip;
  host_.TapWorld(Centre(*enemy));
  EXPECT_LT(enemy->hp, hp);
  EXPECT_EQ(Universe().statsGunBulletsShot, 1);
  EXPECT_EQ(Weapon().bulletsInClip, clip - 1);
  EXPECT_EQ(Hero().shotsHit, 1);
  EXPECT_EQ(Bar().currentBullets->text(), std::to_string(clip - 1));

  // Holding the finger down fires the gun only once.
  enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  host_.PressWorld(Centre(*enemy));
  host_.Frames(40);
  host_.Release();
  // The counter runs on from the first tap, so 2 means the 40 held frames added a single shot.
  EXPECT_EQ(Universe().statsGunBulletsShot, 2);
}

TEST_F(CombatTest, ATapOnTheGroundBehindTheBarrierFiresNothingAndOneInALaneHitsItsEnemy) {
  BootStage(1);
  EnemyController* enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  const float fenceX = Universe().fence->transform().position().x;
  // Enemies come from smaller x, so adding to the fence's x lands behind the barrier, and
  // subtracting, as in the second tap, lands on the field.
  host_.TapWorld({fenceX + 1.5f, 1.4f, 0.0f});
  EXPECT_EQ(Universe().statsGunBulletsShot, 0);
  // The ground just in front of the barrier, in the enemy's lane, fires at the enemy further away.
  const float hp = enemy->hp;
  // Only z is taken from the enemy. The tapped point is not on its body, so its loss of health
  // shows that the lane chose the target.
  host_.TapWorld({fenceX - 0.5f, 0.0f, enemy->transform().position().z});
  EXPECT_EQ(Universe().statsGunBulletsShot, 1);
  EXPECT_LT(enemy->hp, hp);
}

TEST_F(CombatTest, AHeldFingerFiresTheRifleInBurstsAtItsPace) {
  BootStage(4);
  Hero().SwitchWeapon(WeaponClass::rifle);
  ASSERT_EQ(Weapon().weaponClass, WeaponClass::rifle);
  EnemyController* enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  host_.PressWorld(Centre(*enemy));
  for (int i = 0; i < 60; ++i) {
    // The front enemy is looked up anew on each pass, because the first one may die or walk on
    // while the finger is down.
    if (EnemyController* e = FrontEnemy()) host_.MoveTo(host_.ScreenPointOf(Centre(*e)));
  }
  host_.Release();
  const int shots = Universe().statsRifleBulletsShot;
  // One second held: about one shot per fire interval, each interval one frame longer.
  const float rate = Weapon().fireRate;
  EXPECT_GE(shots, 2);
  // The cast drops the fraction and the added one leaves room for a first shot before a full
  // interval has passed: a rate of 4.5 would allow 5 shots.
  EXPECT_LE(shots, static_cast<int>(rate) + 1);
  host_.Frames(30);
  EXPECT_EQ(Universe().statsRifleBulletsShot, shots) << "nothing fires once the finger is up";
}

TEST_F(CombatTest, ARocketFliesToItsTargetAndSplashes) {
  BootStage(14);
  Hero().SwitchWeapon(WeaponClass::rocket);
  // Near the barrier, so that the walker is still inside the splash when the rocket lands.
  EnemyController* enemy = WaitForEnemy(Universe().fence->transform().position().x - 6.0f);
  ASSERT_NE(enemy, nullptr);
  const float hp = enemy->hp;
  host::ParticleEffect* blast = Universe().rocketExplosion->GetComponentInChildren<host::ParticleEffect>(true);
  const int blasts = blast->playCount();
  host_.TapWorld(Centre(*enemy));
  EXPECT_EQ(Universe().statsRocketMissilesShot, 1);
  // Searches the whole world on each call instead of keeping a pointer to the rocket, and passes
  // over rockets fired by enemies.
  const auto flying = [] {
    for (RocketAmmoController* r : host::Engine::Current().world().ComponentsOf<RocketAmmoController>()) {
      if (!r->isEnemy && r->currentState() == RocketState::flying) return true;
    }
    return false;
  };
  // Must be checked before the wait below: with no rocket in the air that wait would end at once
  // and prove nothing about a flight.
  EXPECT_TRUE(flying());
  ASSERT_TRUE(RunUntil([&] { return !flying(); }, 600));
  host_.Frames(1);
  EXPECT_EQ(blast->playCount(), blasts + 1);
  EXPECT_LT(enemy->hp, hp);
}

TEST_F(CombatTest, TheReloadBarGivesTheHotBonusInItsZoneAndAPenaltyOutsideIt) {
  BootStage(2);
  EnemyController* enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  // The last bullet starts the reload at once.
  Weapon().bulletsInClip = 1;
  host_.TapWorld(Centre(*enemy));
  EXPECT_EQ(Weapon().currentState, WeaponState::reloading);
  ASSERT_TRUE(Bar().isReloading);
  const float lo = Bar().minHotZone(), hi = Bar().maxHotZone();
  ASSERT_LT(lo, hi);
  // Aims a quarter of the way into the zone, for example 0.45 in a zone from 0.4 to 0.6. The fill
  // moves in frame steps, so this leaves the larger part of the zone as margin for the tap.
  ASSERT_TRUE(RunUntil([&] { return Bar().fillImage->fillAmount() >= lo + (hi - lo) * 0.25f; }, 600));
  host_.TapWidget(*Bar().fillImage);
  EXPECT_EQ(Hero().hotReloads, 1);
  EXPECT_EQ(Count("hot_reload"), 1);
  EXPECT_EQ(std::get<std::string>(Last("hot_reload")->values.at("weapon_name")), Weapon().gameObject().name());
  EXPECT_TRUE(Hero().isHot);
  EXPECT_FLOAT_EQ(Hero().damageBoost, 1.3f);
  // The clip is full right after the tap, without waiting for the rest of the bar.
  EXPECT_EQ(Weapon().bulletsInClip, Weapon().maxClipSize);
  EXPECT_FLOAT_EQ(Weapon().ShotDamage(), Weapon().damage * 1.3f) << "the bonus applies per shot, not to the base";
  host_.Seconds(3.1);
  EXPECT_FALSE(Hero().isHot);
  EXPECT_FLOAT_EQ(Hero().damageBoost, 1.0f);

  // A tap long before the zone fails: no shot for the penalty, then a full clip.
  enemy = WaitForEnemy();
  ASSERT_NE(enemy, nullptr);
  Weapon().bulletsInClip = 1;
  host_.TapWorld(Centre(*enemy));
  ASSERT_TRUE(Bar().isReloading);
  // The next tap comes just after the reload starts. A zone beginning almost at zero would turn it
  // into a hot reload, so the test stops here in that case.
  ASSERT_GT(lo, 0.05f);
  host_.TapWidget(*Bar().fillImage);
  EXPECT_EQ(Hero().failedReloads, 1);
  EXPECT_EQ(Count("failed_reload"), 1);
  EXPECT_EQ(Hero().currentState, PlayerState::reloadtimeout);
  EXPECT_FALSE(Bar().button()->interactable());
  // rfind from position 0 compares only the beginning of the label, since the remaining seconds
  // follow the words.
  EXPECT_EQ(Bar().reloadText->text->plainText().rfind("FAILED RELOAD", 0), 0u);
  // The field may be empty at this moment; the check for a blocked shot is then left out instead
  // of failing.
  if (EnemyController* e = FrontEnemy()) {
    const int shots = Universe().statsGunBulletsShot;
    host_.TapWorld(Centre(*e));
    EXPECT_EQ(Universe().statsGunBulletsShot, shots);
  }
  // The penalty lasts 3 s, as the countdown test further down shows with 2.4 s left after 0.6 s,
  // so 3.1 s is just past its end.
  host_.Seconds(3.1);
  EXPECT_EQ(Hero().currentState, PlayerState::normal);
  EXPECT_EQ(Weapon().bulletsInClip, Weapon().maxClipSize);
  EXPECT_EQ(Count("hot_reload") + Count("failed_reload"), 2) << "a completed reload sends nothing";
}

TEST_F(CombatTest, APauseDuringAReloadLeavesTheReloadRunningAndTheWeaponSilent) {
  BootStage(2);
  ASSERT_NE(WaitForEnemy(), nullptr);
  // A part-empty clip, then an empty one: neither may fire after a pause and resume mid-reload.
  for (const int clip : {2, 0}) {
    SCOPED_TRACE(clip);
    // The second pass begins only after the first reload has finished, and this write replaces the
    // full clip it left.
    Weapon().bulletsInClip = clip;
    Weapon().ReloadWeapon();
    ASSERT_EQ(Weapon().currentState, WeaponState::reloading);
    host_.Frames(20);
    Universe().Pause();
    host_.Frames(5);
    Universe().UnPause();
    EXPECT_EQ(Weapon().currentState, WeaponState::reloading);
    EnemyController* enemy = FrontEnemy();
    ASSERT_NE(enemy, nullptr);
    const int shots = Universe().statsGunBulletsShot;
    host_.TapWorld(Centre(*enemy));
    EXPECT_EQ(Universe().statsGunBulletsShot, shots);
    // Bullets arrive at the end of a reload and not bit by bit, so the count still reads 2 in the
    // first pass and 0 in the second.
    EXPECT_EQ(Weapon().bulletsInClip, clip);
    EXPECT_FALSE(Flow().noAmmo) << "an unlimited gun reloading is not out of ammunition";
    ASSERT_TRUE(RunUntil([] { return Weapon().currentState != WeaponState::reloading; }, 60 * 10));
    EXPECT_EQ(Weapon().bulletsInClip, Weapon().maxClipSize);
  }
}

TEST_F(CombatTest, SwitchingWeaponsKeepsEachClipAndAnEmptyOneReloadsAtOnce) {
  BootStage(4);
  Weapon().bulletsInClip = 2;
  Hero().SwitchWeapon(WeaponClass::rifle);
  // Weapon() returns the weapon in hand, so after the switch this empties the rifle and leaves the
  // gun's 2 bullets alone.
  Weapon().bulletsInClip = 0;
  Hero().SwitchWeapon(WeaponClass::gun);
  EXPECT_EQ(Weapon().bulletsInClip, 2);
  Hero().SwitchWeapon(WeaponClass::rifle);
  EXPECT_EQ(Weapon().currentState, WeaponState::reloading);
  EXPECT_TRUE(Bar().isReloading);
}

TEST_F(CombatTest, AdrenalineSlowsGameTimeOnceAndRestoresIt) {
  BootStage(1);
  AdrenalinManager& adrenalin = AdrenalinManager::Instance();
  adrenalin.EnableAdrenalin(2.0f);
  EXPECT_FLOAT_EQ(host_.time().timeScale(), 0.8f);
  EXPECT_EQ(adrenalin.adrenalinState, AdrenalinState::adrenalin);
  host_.Seconds(1.0);
  adrenalin.EnableAdrenalin(2.0f);  // a second start changes nothing
  // About 1 s has been counted by now; a timer set back to zero by the second call would fail
  // this.
  EXPECT_GT(adrenalin.adrenalinTime, 0.9f);
  // Real time counts: 2 s of real frames end it although only 1.6 s of game time went by.
  host_.Seconds(1.05);
  // At a time scale of 0.8 a timer on game time would need 2.5 s of real time to count 2 s, and
  // would still be running after these 2.05 s.
  EXPECT_EQ(adrenalin.adrenalinState, AdrenalinState::idle);
  EXPECT_FLOAT_EQ(host_.time().timeScale(), 1.0f);
  adrenalin.DisableAdrenalin();
  EXPECT_FLOAT_EQ(host_.time().timeScale(), 1.0f);
}

TEST_F(CombatTest, TheReloadBarsCountersAndLabelFollowTheClipAndTheStock) {
  BootStage(2);
  ReloadButtonController& bar = Bar();
  struct Case {
    int clip, max, stock;
    const char* label;  // nullptr: hidden
    bool tappable;
    const char* clipText;
    const char* stockText;
  };
  // A stock or clip of -1 means unlimited and prints as the infinity sign. The first two rows
  // differ only in the clip: with no stock left, 3 of 10 warns and 5 of 10 does not. A full clip
  // offers no reload even with stock to spare.
  const Case cases[] = {
      {3, 10, 0, "LOW AMMO", false, "3", "/0"},
      {5, 10, 0, nullptr, false, "5", "/0"},
      {5, 10, 20, "TAP TO RELOAD", true, "5", "/20"},
      {10, 10, 20, nullptr, false, "10", "/20"},
      {4, 10, -1, "TAP TO RELOAD", true, "4", "/ ∞"},
      {-1, -1, -1, nullptr, false, "∞", "/ ∞"},
  };
  for (const Case& c : cases) {
    bar.UpdateReloadButton(c.clip, c.max, c.stock);
    const bool shown = bar.reloadText->gameObject().activeSelf();
    EXPECT_EQ(shown, c.label != nullptr) << c.clip << "/" << c.max << " " << c.stock;
    if (c.label != nullptr && shown) {
      EXPECT_EQ(bar.reloadText->text->text(), c.label);
    }
    EXPECT_EQ(bar.button()->interactable(), c.tappable) << c.clip << "/" << c.max << " " << c.stock;
    EXPECT_EQ(bar.currentBullets->text(), c.clipText);
    EXPECT_EQ(bar.remainingBullets->text(), c.stockText);
  }
  // Judges the bar as the last row left it, so the unlimited row has to stay last in the table.
  EXPECT_FLOAT_EQ(bar.fillImage->fillAmount(), 1.0f) << "an unlimited clip shows a full bar";
}

TEST_F(CombatTest, TheFailedReloadLabelCountsDownThePenaltyAndKeepsItsLastValue) {
  BootStage(2);
  Weapon().bulletsInClip = 0;
  // Switching to a weapon with an empty clip starts its reload, which saves waiting for an enemy
  // and firing.
  Hero().SwitchWeapon(WeaponClass::gun);
  ASSERT_TRUE(Bar().isReloading);
  host_.TapWidget(*Bar().fillImage);
  ASSERT_EQ(Hero().failedReloads, 1);
  host_.Seconds(0.6);
  const std::string text = Bar().reloadText->text->text();
  // 3.0 s less 0.6 s is 2.4 s; the frame steps may carry the countdown just past it, so 2.3 is
  // accepted too.
  EXPECT_TRUE(text == "FAILED RELOAD 2.4s" || text == "FAILED RELOAD 2.3s") << text;
  host_.Seconds(2.2);
  const std::string late = Bar().reloadText->text->text();
  // After 2.8 s in all about 0.2 s remain, so only the leading zero is fixed and the last digit is
  // left open.
  EXPECT_EQ(late.rfind("FAILED RELOAD 0.", 0), 0u) << late;
}

TEST_F(CombatTest, ACriticalHitAddsTheBaseDamageTimesTheBoostPlusAThird) {
  BootStage(2);
  WeaponController& gun = Weapon();
  const float boost = GameData::Instance().gameObjects().Player().CriticalDamage();
  gun.criticalDamageChance = 1.0f;  // every roll from 0 to 99 is at most 100
  Hero().criticalDamage = 0.0f;
  const int before = Universe().statsCriticalHits;
  // With a damage of 10 and a boost of 0.5 the result would be 7 + 10 * 0.8 = 15. The extra part
  // comes from the gun's base damage and not from the 7 passed in.
  EXPECT_FLOAT_EQ(gun.CalculateCriticalDmg(7.0f), 7.0f + gun.damage * (boost + 0.3f));
  EXPECT_EQ(Universe().statsCriticalHits, before + 1);
  // Zero would not do here, since a roll of 0 could still pass; -0.01 puts the limit at -1.
  gun.criticalDamageChance = -0.01f;  // below every roll
  EXPECT_FLOAT_EQ(gun.CalculateCriticalDmg(7.0f), 7.0f);
  EXPECT_EQ(Universe().statsCriticalHits, before + 1);
}

}  // namespace
}  // namespace vexa
