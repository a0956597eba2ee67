// The battle HUD of the real Level scene follows the barrier, the energy pool, the grenades and the
// totals; the ability buttons follow energy and their cooldowns; the battery button only clicks
// without batteries.
#include "tests/hud/level_interface_fixture.h"

#include "battle/combat/ability_button_control.h"
#include "config/game_data.h"
#include "host/image.h"
#include "host/mesh_renderer.h"
#include "profile/player_manager.h"

namespace vexa {
namespace {

// Checks the number formatting first, which needs no scene, and then the HUD of a running stage.
// The scene tests boot a stage chosen for what it unlocks, wait until the battle plays, change the
// universe or the profile and read the widgets. A value written straight into a field does not
// reach the screen by itself, so such a write is followed by the matching Update call. DealDamage,
// RecoverEnergy and the battery button are expected to refresh the HUD on their own.
TEST(HudFormatting, TotalsGroupDigitsAndCapAtSixNines) {
  // Digits are grouped from the right, so 12345 becomes "12 345". 999999 is the last total shown
  // exactly, one more gives the capped text, and the largest 64-bit value must give the same text
  // without wrapping.
  const std::pair<uint64_t, const char*> cases[] = {{0, "0"},          {7, "7"},          {999, "999"},
                                                    {1000, "1 000"},   {12345, "12 345"}, {999999, "999 999"},
                                                    {1000000, "999 999+"}, {UINT64_MAX, "999 999+"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(HUDManager::GetFormattingString(value), text) << value;
  // A whole number loses its decimal point, while a real fraction is kept.
  EXPECT_EQ(HUDManager::ShortestReal(100.0f), "100");
  EXPECT_EQ(HUDManager::ShortestReal(62.5f), "62.5");
}

class HudTest : public LevelInterfaceTest {};

TEST_F(HudTest, TheBarsAndCountersFollowTheBattle) {
  Boot(3);
  UntilPlaying();
  HUDManager& hud = Hud();
  UniverseManager& universe = Universe();
  EXPECT_TRUE(hud.isShown());
  EXPECT_EQ(hud.fenceText->text(), HUDManager::ShortestReal(universe.maxFenceHP) + "/" + HUDManager::ShortestReal(universe.maxFenceHP));

  // The extra half point leaves the barrier on a fraction if its maximum is a multiple of four:
  // 100 would drop to 74.5. The label is expected to cut that to "74", while the bar uses the
  // exact ratio.
  universe.DealDamage(universe.maxFenceHP * 0.25f + 0.5f, {});
  EXPECT_NEAR(hud.fenceHPBar->fillAmount(), universe.fenceHP / universe.maxFenceHP, 1e-6);
  EXPECT_EQ(hud.fenceText->text(), std::to_string(static_cast<int>(universe.fenceHP)) + "/" +
                                       std::to_string(static_cast<int>(universe.maxFenceHP)));

  // A refill step past the top shows a full bar and the real value over the maximum.
  universe.energy = universe.maxEnergy - 1.0f;
  // Starts one point below the maximum so that a single step overshoots it. The pool itself is not
  // capped, so the bar has to be: the label may read above the maximum, the fill may not exceed 1.
  universe.RecoverEnergy();
  ASSERT_GT(universe.energy, universe.maxEnergy);
  EXPECT_EQ(hud.energyBar->fillAmount(), 1.0f);
  EXPECT_EQ(hud.energyText->text(), std::to_string(static_cast<int>(universe.energy)) + "/" +
                                        std::to_string(static_cast<int>(universe.maxEnergy)));
  EXPECT_FALSE(hud.batteryButton->interactable()) << "a full pool takes no battery";
  universe.energy = universe.maxEnergy * 0.5f;
  // Energy was set directly, so bar and button still show the full pool until this call.
  hud.UpdateEnergy();
  EXPECT_FLOAT_EQ(hud.energyBar->fillAmount(), 0.5f);
  EXPECT_TRUE(hud.batteryButton->interactable());

  universe.grenadeStock = 4;
  hud.UpdateGrenadeCount();
  EXPECT_EQ(hud.grenadeStockText->text(), "4");

  // Remembered to show that UpdateResources only adds the stage's gains for display and leaves the
  // profile alone.
  const uint64_t tokens = PlayerProfile().playerTokens;
  universe.levelCoins = 1000000;
  universe.levelExperience = 1234;
  hud.UpdateResources();
  // A million from the stage alone is over the cap, so the expected text does not depend on the
  // tokens in the profile.
  EXPECT_EQ(hud.coinsText->text(), "999 999+");
  EXPECT_EQ(hud.expText->text(), HUDManager::GetFormattingString(PlayerProfile().playerExperience + 1234));
  EXPECT_EQ(PlayerProfile().playerTokens, tokens) << "the totals only show, they pay nothing";
}

TEST_F(HudTest, TheBatteryButtonRefillsOrOnlyClicks) {
  Boot(3);
  UntilPlaying();
  UniverseManager& universe = Universe();
  // The battery button takes no press while the pool is full, so the pool is emptied and the HUD
  // refreshed before the tap.
  universe.energy = 0.0f;
  Hud().UpdateEnergy();
  PlayerProfile().playerBatteries = 1;
  host_.TapWidget(*Hud().batteryButton);
  EXPECT_GT(universe.energy, 0.0f);
  EXPECT_EQ(PlayerProfile().playerBatteries, 0u);
  EXPECT_EQ(Hud().batteriesText->text(), "0");
  const float energy = universe.energy;
  host_.TapWidget(*Hud().batteryButton);
  EXPECT_EQ(universe.energy, energy) << "no battery left: the button only clicks";
}

TEST_F(HudTest, AbilityButtonsFollowEnergyAndCooldowns) {
  Boot(3);  // the battering ram opens on stage 3
  UntilPlaying();
  HUDManager& hud = Hud();
  // Read from the game data, so the checks one point above and one point below the cost stay right
  // when the cost is tuned.
  const float cost = GameData::Instance().gameObjects().BatteringRam().EnergyConsumption();
  ASSERT_TRUE(hud.ramButton->gameObject().activeInHierarchy());
  AbilityButtonControl* cooldown = hud.ramButton->gameObject().GetComponent<AbilityButtonControl>();
  ASSERT_NE(cooldown, nullptr) << "the ram button carries its cooldown display";

  // Every button starts the stage cooling down: energy enough does not make it pressable.
  ASSERT_GE(Universe().energy, cost);
  ASSERT_TRUE(cooldown->IsCoolingDown());
  hud.UpdateAbilitiesButton();
  EXPECT_FALSE(hud.AbilityAvailable(Ability::ram)) << "cooling down";
  EXPECT_FALSE(hud.ramButton->interactable());

  // The cooldown ends with energy enough: pressable.
  ASSERT_TRUE(RunUntil([&] { return !cooldown->IsCoolingDown(); }, 60 * 60));
  // Two more frames give a second cooldown the chance to start right after the first, which the
  // next check would catch.
  host_.Frames(2);
  ASSERT_FALSE(cooldown->IsCoolingDown()) << "one cooldown at the start, not two";
  // Set again because the battle ran on during the wait and the pool may have changed.
  Universe().energy = cost + 1.0f;
  hud.UpdateAbilitiesButton();
  EXPECT_TRUE(hud.AbilityAvailable(Ability::ram));

  // Short of energy: not pressable.
  Universe().energy = cost - 1.0f;
  hud.UpdateAbilitiesButton();
  EXPECT_FALSE(hud.AbilityAvailable(Ability::ram));
  EXPECT_FALSE(hud.AbilityAvailable(static_cast<Ability>(7)));
}

TEST_F(HudTest, ButtonsBelowTheirStagesStayHidden) {
  Boot(1);
  UntilPlaying();
  HUDManager& hud = Hud();
  for (const auto* button : {&hud.ramButton, &hud.empFieldButton, &hud.airSupportButton, &hud.grenadeButton}) {
    EXPECT_FALSE((*button)->gameObject().activeInHierarchy()) << (*button)->gameObject().name();
  }
  EXPECT_FALSE(hud.rifleButton->activeSelf());
  EXPECT_FALSE(hud.energyBar->gameObject().activeInHierarchy()) << "no generator on stage 1";
  for (Ability a : {Ability::ram, Ability::empfield, Ability::airsupport, Ability::grenade}) EXPECT_FALSE(hud.AbilityAvailable(a));
  // Nor does the drone's empty pad stand on the deck before the drone's stage.
  for (const host::MeshRenderer* mesh : host::Engine::Current().world().ComponentsOf<host::MeshRenderer>()) {
    // rfind with position 0 looks only at the start of the name, so this matches names that begin
    // with "drone" and not those that merely contain it.
    if (mesh->meshName().rfind("drone", 0) == 0) {
      EXPECT_FALSE(mesh->isVisible()) << mesh->meshName();
    }
  }
}

TEST_F(HudTest, OnlyThePickedPerksShowInTheirSlots) {
  // The perks are picked in the hook that runs before the Level scene loads, because the HUD is
  // expected to have its slots filled when the battle begins.
  Boot(3, true, [] { PlayerManager::Instance().selectedPerks = {ProfilePerkKeys::EarnedTokensBoostPerkKey}; });
  UntilPlaying();
  const std::vector<host::Ref<host::Image>>& slots = Hud().perks;
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_TRUE(slots[0]->gameObject().activeInHierarchy());
  EXPECT_EQ(slots[0]->sprite(), Hud().selectedPerk);
  // The slot's own image is the frame that marks it as picked; the perk's picture sits on its
  // first child.
  const auto* icon = slots[0]->transform().GetChild(0)->gameObject().GetComponent<host::Image>();
  EXPECT_EQ(icon->sprite(), GameData::Instance().perks().GetPerkByKey(ProfilePerkKeys::EarnedTokensBoostPerkKey)->spritePath());
  EXPECT_FALSE(slots[1]->gameObject().activeSelf()) << "an empty slot stays out of sight";
  EXPECT_FALSE(slots[2]->gameObject().activeSelf());
}

TEST_F(HudTest, TheWeaponSelectorOpensAndPicks) {
  Boot(4);  // the rifle opens on stage 4
  UntilPlaying();
  HUDManager& hud = Hud();
  EXPECT_FALSE(hud.weaponPanelOpen());
  host_.TapWidget(*hud.currentWeaponButton);
  ASSERT_TRUE(hud.weaponPanelOpen());
  EXPECT_EQ(hud.currentWeaponImage->sprite(), hud.gunPressedImage);
  ASSERT_TRUE(hud.rifleButton->activeInHierarchy());
  EXPECT_FALSE(hud.rocketButton->activeSelf()) << "the rocket launcher opens later";
  // rifleButton is the object around the control, so the tap goes to its first child. The same tap
  // picks the weapon and closes the selector.
  host_.TapWidget(host::RectTransform::Of(hud.rifleButton->transform().GetChild(0)->gameObject()));
  EXPECT_FALSE(hud.weaponPanelOpen());
  // With the selector closed the picture is the plain rifle one, not a pressed variant such as the
  // gun showed while it was open.
  EXPECT_EQ(hud.currentWeaponImage->sprite(), hud.rifleImg);
}

}  // namespace
}  // namespace vexa
