// The perks the hero's combat reads and the mends around them, through the real Level scene: the
// reload perk shortens the bar twice, the no-fail perk makes every reload tap hot, the rifle-ammo
// perk gives an unlimited stock shown as "∞", and adrenaline's boost follows the weapon in hand.
#include <gtest/gtest.h>

#include "battle/combat/adrenalin_manager.h"
#include "battle/combat/generator_controller.h"
#include "config/game_data.h"
#include "host/text.h"
#include "profile/player_manager.h"
#include "tests/battle/combat/combat_fixture.h"

namespace vexa {
namespace {

class PerksTest : public CombatTest {
 protected:
  static void Select(ProfilePerkKeys key) { PlayerManager::Instance().selectedPerks.push_back(key); }
  static float Perk(ProfilePerkKeys key) { return GameData::Instance().perks().GetPerkValueByKey(key); }
};

TEST_F(PerksTest, TheReloadPerkShortensTheBarTwiceAndTheRifleAmmoPerkMakesTheStockUnlimited) {
  BootStage(4);
  const float base = GameData::Instance().gameObjects().Rifle().ReloadTime();
  Select(ProfilePerkKeys::ReloadSpeedBoostPerkKey);
  Select(ProfilePerkKeys::InfiniteRifleAmmoPerkKey);
  const float k = Perk(ProfilePerkKeys::ReloadSpeedBoostPerkKey);
  ASSERT_GT(k, 0.0f);
  // The rifle is first drawn now, so it reads the records with the perks on.
  Hero().SwitchWeapon(WeaponClass::rifle);
  EXPECT_EQ(Weapon().remainingAmmoStock, -1);
  EXPECT_EQ(Bar().remainingBullets->text(), "/ ∞");
  Weapon().bulletsInClip = 0;
  Weapon().ReloadWeapon();
  ASSERT_TRUE(Bar().isReloading);
  EXPECT_NEAR(Bar().reloadSpeed(), base * (1.0f - k) * (1.0f - k), 1e-4f) << "the perk applies in the record and in the bar";
  host_.Seconds(Bar().reloadSpeed() + 0.2);
  EXPECT_EQ(Weapon().bulletsInClip, Weapon().maxClipSize);
  EXPECT_EQ(Weapon().remainingAmmoStock, -1) << "an unlimited stock stays unlimited";
}

TEST_F(PerksTest, WithTheNoFailPerkEveryReloadTapIsHot) {
  BootStage(2);
  Select(ProfilePerkKeys::NoFailReloadPerkKey);
  ASSERT_GT(Perk(ProfilePerkKeys::NoFailReloadPerkKey), 0.0f);
  // Drawing a weapon whose clip is empty starts its reload at once.
  Weapon().bulletsInClip = 0;
  Hero().SwitchWeapon(WeaponClass::gun);
  ASSERT_TRUE(Bar().isReloading);
  host_.TapWidget(*Bar().fillImage);
  EXPECT_EQ(Hero().hotReloads, 1);
  EXPECT_EQ(Hero().failedReloads, 0);
}

TEST_F(PerksTest, AdrenalinesBoostFollowsTheWeaponInHandAndLeavesNoWeaponChanged) {
  BootStage(4);
  Select(ProfilePerkKeys::AdrenalineDamageBoostPerkKey);
  const float k = Perk(ProfilePerkKeys::AdrenalineDamageBoostPerkKey);
  ASSERT_GT(k, 0.0f);
  WeaponController& gun = Weapon();
  const float gunDamage = gun.damage;
  AdrenalinManager::Instance().EnableAdrenalin(5.0f);
  EXPECT_FLOAT_EQ(gun.ShotDamage(), gunDamage * (1.0f + k));
  Hero().SwitchWeapon(WeaponClass::rifle);
  WeaponController& rifle = Weapon();
  const float rifleDamage = rifle.damage;
  EXPECT_FLOAT_EQ(rifle.ShotDamage(), rifleDamage * (1.0f + k));
  EXPECT_FLOAT_EQ(gun.ShotDamage(), gunDamage) << "a weapon put away is not boosted";
  AdrenalinManager::Instance().DisableAdrenalin();
  EXPECT_FLOAT_EQ(rifle.ShotDamage(), rifleDamage);
  EXPECT_FLOAT_EQ(gun.damage, gunDamage);
  EXPECT_FLOAT_EQ(rifle.damage, rifleDamage);
}

TEST_F(PerksTest, TheGeneratorBlinksAtAFifthOfItsEnergyAndNotAbove) {
  BootStage(2);
  auto* generator = Universe().generator->GetComponent<GeneratorController>();
  ASSERT_NE(generator, nullptr);
  generator->UpdateGeneratorColor(0.2f);
  EXPECT_TRUE(generator->isBlinking());
  generator->UpdateGeneratorColor(0.21f);
  EXPECT_FALSE(generator->isBlinking());
}

}  // namespace
}  // namespace vexa
