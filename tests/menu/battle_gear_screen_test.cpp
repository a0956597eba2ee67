// The battle gear screen through its widgets: prices against the catalogue, refilling grenade
// stocks and courage, using a courage box, buying ion batteries with and without the tokens,
// equipping a grenade kind for the next stage, stage locks and their unlock animation.
#include <string>

#include "config/battle_gear_game_data.h"
#include "host/files.h"
#include "host/image.h"
#include "host/toggle.h"
#include "menu/battle_gear_panel.h"
#include "menu/battle_gear_panel_manager.h"
#include "menu/header_panel_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_sounds.h"
#include "menu/pre_game_update_manager.h"
#include "menu/upgrade_not_possible_popup_manager.h"
#include "menu/visuals_and_color_manager.h"
#include "menu_scene_fixture.h"
#include "profile/grenade_type.h"
#include "profile/profile_serializer.h"
#include "scenes/sound_setup.h"

namespace vexa::testing {
namespace {

// Plays the gear screen in a booted Menu scene: a setup callback seeds the profile, taps lead from
// the main menu to the Equipment tab, and the checks compare tiles, live profile, saved file and
// recorded events. Gear types travel as plain ints, which index the tile list and the unlock flags
// and are cast back to the enum for catalogue lookups. Expected prices and limits are read from
// the catalogue, so they follow a change of its numbers. A tile has to be selected before its
// buttons act, so the order of taps matters in each purchase.
constexpr int kExplosion = static_cast<int>(BattleGearType::ExplosionGrenade);
constexpr int kEmp = static_cast<int>(BattleGearType::EMPGrenade);
constexpr int kCourage = static_cast<int>(BattleGearType::CourageBox);
constexpr int kBattery = static_cast<int>(BattleGearType::Battery);

// The lookup's result is dereferenced unchecked, so a type passed in must have a catalogue entry.
// The setup callbacks call this too, which means the catalogue has to be readable while Boot
// prepares the profile.
const BattleGearGameData& Gear(int type) {
  return *GameData::Instance().battleGear().GetBattleGearGameDataByType(static_cast<BattleGearType>(type));
}
int MaxStock(int type) { return Gear(type).GetMaxQuantity(); }
int MaxCourage() { return GameData::Instance().gameObjects().Player().MaxCourage(); }

class BattleGearScreenTest : public MenuSceneTest {
 protected:
  PreGameUpdateManager& preGame() { return PreGameUpdateManager::Instance(); }
  BattleGearPanelManager& gear() { return *preGame().GearManager(); }
  // Relies on the tiles lying in the order of the BattleGearType values; a type beyond the list
  // throws from at().
  BattleGearPanel& TileOf(int type) { return *gear().battleGearPanels.at(static_cast<std::size_t>(type)); }
  host::Button* Refill(int type) { return menu_ui::ButtonOf(TileOf(type).refillButton.get()); }
  host::Toggle* EquipSwitch(int type) { return TileOf(type).equipToggle->GetComponent<host::Toggle>(); }

  // From the main menu to the Equipment tab, which opens on the battle gear.
  void OpenGear(const std::function<void(Profile&)>& setup) {
    // Stage 20 goes in before the test's own setup, so a test can still override it. The setup is
    // captured by reference, so Boot has to run this lambda before OpenGear returns.
    Boot([&setup](Profile& p) {
      p.playerStage = 20;
      if (setup) setup(p);
    });
    Tap(MainMenuManager::Instance().survButton);
    Tap(preGame().eqToggleButton);
    // A failed ASSERT in a helper leaves only the helper; the test body carries on after it.
    ASSERT_TRUE(Shown(preGame().battleGearPanel));
  }
  // A tile's buttons answer only once the tile is selected.
  void SelectTile(int type) { Tap(TileOf(type).panelButton); }
  void TapRefill(int type) {
    // Selecting first makes the second tap a purchase. Once a tile is selected, the tests press
    // Refill directly.
    SelectTile(type);
    Tap(Refill(type));
  }

  // Reads the profile back from disk, so a check on it proves that a change was written out and
  // not just made in memory.
  Profile SavedProfile() {
    const auto bytes = host::ReadFile(host.application().persistentDataPath() / "profile.vexa");
    EXPECT_TRUE(bytes.has_value());
    return ProfileSerializer::Deserialize(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  }
};

TEST_F(BattleGearScreenTest, PricesFollowTheCatalogueAndTheMissingStock) {
  OpenGear([](Profile& p) {
    p.explosionGrenadeQuantity = 1;
    p.empGrenadeQuantity = 0;
    p.playerCourage = 0;
  });
  EXPECT_EQ(Plain(preGame().panelTitle), "Battle Gear");
  struct Case {
    int type;
    int64_t price;
    std::string quantity;
  };
  // Grenades cost the unit price times the missing pieces: at 100 each with 1 of 5 in stock, 400.
  // Courage has one flat price however much is missing, and a battery is sold singly, with no
  // maximum in its quantity text. The int64_t braces widen the price before the multiplication, so
  // the product is formed in 64 bits.
  const Case cases[] = {
      {kExplosion, int64_t{Gear(kExplosion).price} * (MaxStock(kExplosion) - 1), "1/" + std::to_string(MaxStock(kExplosion))},
      {kEmp, int64_t{Gear(kEmp).price} * MaxStock(kEmp), "0/" + std::to_string(MaxStock(kEmp))},
      {kCourage, Gear(kCourage).price, "0"},
      {kBattery, GameData::Instance().gameObjects().Batteries().Price(), std::to_string(profile().playerBatteries)},
  };
  for (const Case& c : cases) {
    BattleGearPanel& tile = TileOf(c.type);
    EXPECT_EQ(tile.titleText->text(), Gear(c.type).title);
    EXPECT_EQ(tile.price, c.price) << Gear(c.type).title;
    EXPECT_EQ(Plain(tile.priceText), std::to_string(c.price)) << Gear(c.type).title;
    EXPECT_EQ(Plain(tile.quantityText), c.quantity) << Gear(c.type).title;
    EXPECT_TRUE(Shown(tile.refillButton)) << Gear(c.type).title;
  }
  // The EMP stock was seeded with 0, and an empty stock is painted in the colour for unavailable
  // things.
  EXPECT_EQ(TileOf(kEmp).quantityText->color(), VisualsAndColorManager::Instance().notAvailableTextColor);
  EXPECT_EQ(Plain(TileOf(kCourage).levelText), "XL");
  EXPECT_EQ(Plain(TileOf(kCourage).levelTitleText), "SIZE");
  EXPECT_GT(Gear(kBattery).Price(), 0) << "a free battery would make the purchase tests meaningless";
}

TEST_F(BattleGearScreenTest, AStockAboveItsMaximumCostsNothingAndShowsFull) {
  // Three pieces too many make the missing stock -3. It has to count as nothing missing, since a
  // plain product would be negative or, in an unsigned type, huge.
  OpenGear([](Profile& p) { p.explosionGrenadeQuantity = MaxStock(kExplosion) + 3; });
  EXPECT_EQ(TileOf(kExplosion).price, 0) << "a wrapped price";
  EXPECT_TRUE(Shown(TileOf(kExplosion).maxedOutButton));
  EXPECT_FALSE(Shown(TileOf(kExplosion).refillButton));
}

TEST_F(BattleGearScreenTest, RefillingAnEmptyStockFillsItAndAFullOneOffersNothing) {
  OpenGear([](Profile& p) {
    p.explosionGrenadeQuantity = 0;
    p.empGrenadeQuantity = MaxStock(kEmp);
    p.equippedGrenadeType = GrenadeType::EMPGrenade;  // the explosion tile opens unselected
    // The cast comes before the multiplication to keep the product in 64 bits. Having exactly the
    // price tests the boundary: an equal amount must be enough.
    p.playerTokens = static_cast<uint64_t>(Gear(kExplosion).price) * MaxStock(kExplosion);  // exactly enough
  });
  // With the sound manager: the subtitle shows the words of the line the hero says.
  scenes::BuildSoundManager();
  // The sound manager is built after the scene, so it gets a frame of its own before a tap can
  // make the hero speak.
  host.Frames(1);
  EXPECT_TRUE(Shown(TileOf(kEmp).maxedOutButton));
  EXPECT_FALSE(Shown(TileOf(kEmp).refillButton));

  // An unselected tile's button only selects the tile.
  Tap(Refill(kExplosion));
  EXPECT_TRUE(TileOf(kExplosion).isSelected);
  EXPECT_EQ(profile().explosionGrenadeQuantity, 0);
  // The same button now buys, because the tap before selected the tile. The whole missing stock is
  // paid for at once, which brings the tokens to exactly 0.
  Tap(Refill(kExplosion));
  EXPECT_EQ(profile().explosionGrenadeQuantity, MaxStock(kExplosion));
  EXPECT_EQ(profile().playerTokens, 0u);
  EXPECT_EQ(SavedProfile().explosionGrenadeQuantity, MaxStock(kExplosion)) << "kept at once";
  EXPECT_TRUE(Shown(TileOf(kExplosion).maxedOutButton));
  EXPECT_EQ(Plain(HeaderPanelManager::Instance().tokensText), "0");
  EXPECT_EQ(MenuSounds::Instance().SpokenCount(MenuSpeech::ExplosiveGrenadesRefill), 1);
  // Without this check the next comparison would also pass with two empty strings.
  EXPECT_FALSE(MenuSounds::Subtitle(MenuSpeech::ExplosiveGrenadesRefill).empty());
  EXPECT_EQ(Plain(gear().subtitleText), std::string(MenuSounds::Subtitle(MenuSpeech::ExplosiveGrenadesRefill)));
  EXPECT_TRUE(gear().subtitleText->gameObject().activeSelf());
  const auto refills = Events("grenade_refill");
  // One event for two taps: the tap that only selected the tile must not report a refill. The
  // ASSERT also guards the index below.
  ASSERT_EQ(refills.size(), 1u);
  EXPECT_EQ(std::get<std::string>(refills[0].at("grenadetype")), "ExplosionGrenade");
  host.Seconds(BattleGearPanelManager::kSubtitleSeconds + 0.1);
  EXPECT_FALSE(gear().subtitleText->gameObject().activeSelf());
}

TEST_F(BattleGearScreenTest, IonBatteriesAreBoughtOneAtATimeWhileTheTokensLast) {
  uint64_t price = 0;
  // The price is read inside the callback and handed out through the reference, because the test
  // needs it again after the screen is open.
  OpenGear([&price](Profile& p) {
    price = static_cast<uint64_t>(GameData::Instance().gameObjects().Batteries().Price());
    // One and a half prices pay for one battery and not for two: at a price of 100, the 150 tokens
    // drop to 50 and the second tap is refused.
    p.playerTokens = price + price / 2;
    p.playerBatteries = 4;
  });
  TapRefill(kBattery);
  EXPECT_EQ(profile().playerBatteries, 5u);
  EXPECT_EQ(profile().playerTokens, price / 2);
  EXPECT_EQ(SavedProfile().playerBatteries, 5u) << "kept at once";
  EXPECT_EQ(Plain(TileOf(kBattery).quantityText), "5");
  EXPECT_FALSE(Shown(TileOf(kBattery).maxedOutButton)) << "never full";

  Tap(Refill(kBattery));
  EXPECT_EQ(profile().playerBatteries, 5u);
  EXPECT_EQ(profile().playerTokens, price / 2);
  UpgradeNotPossiblePopupManager& popup = UpgradeNotPossiblePopupManager::Instance();
  EXPECT_TRUE(Shown(popup.currentPanel));
  EXPECT_EQ(Plain(popup.titleText), "Not Enough Resources");
  // The shortfall is written as price - price / 2 because the halving rounds down: at a price of
  // 101 the player keeps 50 and lacks 51.
  EXPECT_EQ(Plain(popup.contentText), "You need " + std::to_string(price - price / 2) + " more Tokens to buy Ion Battery");
  EXPECT_EQ(MenuSounds::Instance().PlayedCount(MenuSound::DeniedAction), 1);
}

TEST_F(BattleGearScreenTest, CourageIsRefilledForTokensOrWithAStoredBox) {
  uint64_t price = 0;
  OpenGear([&price](Profile& p) {
    price = static_cast<uint64_t>(Gear(kCourage).price);
    p.playerCourage = 0;
    p.courageBoxCount = 0;
    p.playerTokens = 0;
  });
  // This reference is used again after the sub-tab has been reopened, so a rebuild must refill the
  // same tile objects and not replace them.
  BattleGearPanel& courage = TileOf(kCourage);
  EXPECT_TRUE(Shown(courage.refillButton));
  EXPECT_FALSE(Shown(courage.courageButton));
  TapRefill(kCourage);
  EXPECT_EQ(profile().playerCourage, 0);
  EXPECT_EQ(Plain(UpgradeNotPossiblePopupManager::Instance().contentText),
            "You need " + std::to_string(price) + " more Tokens to refill Courage");
  // The refusal leaves the tile selected, so after closing the popup the retry needs only the
  // refill button.
  Tap(menu_ui::ButtonOf(UpgradeNotPossiblePopupManager::Instance().backButton.get()));

  // The tokens are put into the live profile with the screen open, so the purchase has to look at
  // the balance when tapped and not at one remembered from the opening.
  profile().playerTokens = price;
  Tap(Refill(kCourage));
  EXPECT_EQ(profile().playerCourage, MaxCourage());
  EXPECT_EQ(profile().playerTokens, 0u);
  EXPECT_EQ(Events("courage_refill").size(), 1u);
  EXPECT_TRUE(Shown(courage.maxedOutButton));
  EXPECT_FALSE(Shown(courage.refillButton));
  EXPECT_FALSE(Shown(courage.courageButton));

  // With boxes stored the box is offered instead, and works without a token.
  profile().playerCourage = 1;
  // Two boxes, so that using one leaves a count to check. The tokens are still 0 from the purchase
  // above, which shows that the box costs none.
  profile().courageBoxCount = 2;
  Tap(preGame().battleGearToggleButton);  // the tiles are rebuilt when the sub-tab opens
  EXPECT_FALSE(Shown(courage.refillButton));
  ASSERT_TRUE(Shown(courage.courageButton));
  EXPECT_EQ(Plain(courage.courageBoxCountText), "Refill with Courage Box (2)");
  SelectTile(kCourage);
  Tap(menu_ui::ButtonOf(courage.courageButton.get()));
  EXPECT_EQ(profile().courageBoxCount, 1);
  EXPECT_EQ(profile().playerCourage, MaxCourage());
  EXPECT_EQ(profile().playerTokens, 0u);
  EXPECT_EQ(SavedProfile().courageBoxCount, 1) << "kept at once";
  EXPECT_EQ(Events("courage_refill").size(), 2u);
  EXPECT_EQ(Plain(HeaderPanelManager::Instance().couragesText), std::to_string(MaxCourage()) + "/" + std::to_string(MaxCourage()));
}

TEST_F(BattleGearScreenTest, TheEquippedGrenadeKindGoesIntoTheNextStage) {
  OpenGear([](Profile& p) {
    p.equippedGrenadeType = GrenadeType::ExplosionGrenade;
    p.playerCourage = 2;
  });
  // Looks the caption up anew on each call, so it can be compared before and after the switch.
  auto caption = [this](int type) { return menu_ui::FirstText(TileOf(type).equipToggle.get())->text(); };
  EXPECT_EQ(caption(kExplosion), "Equipped");
  // The switch of the equipped kind is locked, so a tap on it cannot leave the player with no kind
  // equipped.
  EXPECT_FALSE(EquipSwitch(kExplosion)->interactable());
  EXPECT_TRUE(TileOf(kExplosion).isSelected) << "the equipped grenade opens selected";
  EXPECT_FALSE(Shown(TileOf(kCourage).equipToggle));

  SelectTile(kEmp);
  host.TapWidget(host::RectTransform::Of(EquipSwitch(kEmp)->gameObject()));
  EXPECT_EQ(profile().equippedGrenadeType, GrenadeType::EMPGrenade);
  EXPECT_EQ(SavedProfile().equippedGrenadeType, GrenadeType::EMPGrenade) << "kept at once";
  EXPECT_EQ(caption(kEmp), "Equipped");
  EXPECT_FALSE(EquipSwitch(kEmp)->interactable());
  // Equipping one kind has to release the other: its caption, its lock and its on state all change
  // back.
  EXPECT_EQ(caption(kExplosion), "Equip");
  EXPECT_TRUE(EquipSwitch(kExplosion)->interactable());
  EXPECT_FALSE(EquipSwitch(kExplosion)->isOn());

  Tap(preGame().playButton);
  host.Frames(3);
  EXPECT_EQ(activeScene(), kLevel);
  const auto equips = Events("grenade_equip");
  ASSERT_EQ(equips.size(), 1u);
  EXPECT_EQ(std::get<std::string>(equips[0].at("grenadetype")), "EMPGrenade");
}

TEST_F(BattleGearScreenTest, LockedGearNamesItsStageAndUnlocksOnce) {
  int stage = 0;
  Boot([&stage](Profile& p) {
    // The stage comes from the catalogue, and the profile starts one short of it: gear available
    // from stage 8 is tested at 7.
    stage = Gear(kEmp).AvailableFromStage();
    p.playerStage = stage - 1;
  });
  // Keeps the seeded stage at 1 or more.
  ASSERT_GE(stage, 2);
  Tap(MainMenuManager::Instance().survButton);
  Tap(preGame().eqToggleButton);
  BattleGearPanel& emp = TileOf(kEmp);
  EXPECT_TRUE(emp.isLocked);
  EXPECT_TRUE(Shown(emp.lockPanel));
  EXPECT_EQ(Plain(emp.lockLevel), "STAGE " + std::to_string(stage));
  EXPECT_EQ(Plain(emp.lockTitleText), Gear(kEmp).title);
  SelectTile(kEmp);
  EXPECT_EQ(Plain(gear().descriptionText), "Complete Stage " + std::to_string(stage) + " to unlock");
  // The flag records that the unlock animation has been started, so it must stay false while the
  // gear is still locked.
  EXPECT_FALSE(profile().battleGearLockAnimation[kEmp]);

  // The stage is reached: the next opening plays the unlock animation, and only that one.
  profile().playerStage = stage;
  Tap(preGame().perksToggleButton);
  Tap(preGame().battleGearToggleButton);
  // The flag is set and the content shown as soon as the tab opens, without waiting for the
  // animation to end.
  EXPECT_TRUE(profile().battleGearLockAnimation[kEmp]);
  EXPECT_FALSE(emp.isLocked);
  EXPECT_TRUE(Shown(emp.contentPanel));
  host.Seconds(1.0);
  EXPECT_FALSE(emp.lockPanel->activeSelf()) << "the animation's idle state hides the lock";
  Tap(preGame().perksToggleButton);
  Tap(preGame().battleGearToggleButton);
  // No time passes before this check, so a replayed animation would be caught with the lock still
  // showing.
  EXPECT_FALSE(emp.lockPanel->activeSelf());
}

}  // namespace
}  // namespace vexa::testing
