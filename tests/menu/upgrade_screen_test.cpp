// The pre-game screen's upgrade area through its widgets: buying a level, stage locks, a maxed-out
// parameter, the not-enough-resources popup, attention markers and the unlock animation.
#include <string>

#include "config/upgrade_object_game_data.h"
#include "host/animator.h"
#include "host/files.h"
#include "host/image.h"
#include "menu/attention_controller.h"
#include "menu/header_panel_manager.h"
#include "menu/upgrade_resource_panel.h"
#include "menu/visuals_and_color_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_sounds.h"
#include "menu/popup_panel_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu/upgrade_not_possible_popup_manager.h"
#include "menu/upgrade_panel.h"
#include "menu/upgrade_panel_manager.h"
#include "menu/upgrade_text_panel.h"
#include "menu/upgrade_type_panel.h"
#include "menu/upgrade_types_manager.h"
#include "menu_scene_fixture.h"
#include "profile/profile_serializer.h"

namespace vexa::testing {
namespace {

// Positions in the weapons list of the game data. The same numbers index the tiles on screen, so
// the tiles have to follow the order of the data.
constexpr int kGunTile = 0;
constexpr int kRifleTile = 1;

// The screen has two levels: TypeTile reaches the object tiles of the chosen type, and Detail with
// ParamTile reaches the parameters of the object that was opened. Prices, titles and stages are
// read from the game data instead of being written into the tests, so rebalancing rarely breaks
// them; where a test relies on a relation between such values, it asserts it first.
class UpgradeScreenTest : public MenuSceneTest {
 protected:
  // Opens the pre-game screen on the weapons type.
  void OpenPreGame(const std::function<void(Profile&)>& setup) {
    // The setup changes the profile as part of Boot, before the screen opens, so tiles, locks and
    // markers are built from those values.
    Boot(setup);
    Tap(MainMenuManager::Instance().survButton);
  }

  PreGameUpdateManager& preGame() { return PreGameUpdateManager::Instance(); }
  // at() throws on an index past the end, so a missing tile ends the test with an error instead of
  // reading stray memory.
  UpgradeTypePanel& TypeTile(int i) { return *preGame().TypesManager()->typePanels.at(static_cast<std::size_t>(i)); }
  UpgradePanelManager& Detail() { return *preGame().DetailManager(); }
  UpgradePanel& ParamTile(int i) { return *Detail().panels.at(static_cast<std::size_t>(i)); }
  const UpgradeObjectGameData& Gun() {
    return GameData::Instance().upgrades().GetUpgradeData(UpgradeTypeKey::PlayerWeaponsKey).at(kGunTile);
  }
  const UpgradeParameterGameData& GunParam(int i) { return Gun().upgradeParams().at(static_cast<std::size_t>(i)); }

  // Opens the gun's detail panel and selects parameter tile i.
  void SelectGunParameter(int i) {
    // Must start from the object tiles with the weapons type chosen. The parameter tiles belong to
    // the detail panel, hence the check between the two taps.
    Tap(TypeTile(kGunTile).button);
    ASSERT_TRUE(Shown(preGame().upgradePanel));
    Tap(ParamTile(i).button);
  }

  // Loads the profile from its file, independent of the one in memory, to show that a purchase
  // would survive a restart.
  Profile SavedProfile() {
    const auto bytes = host::ReadFile(host.application().persistentDataPath() / "profile.vexa");
    EXPECT_TRUE(bytes.has_value());
    return ProfileSerializer::Deserialize(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  }
};

TEST_F(UpgradeScreenTest, BuyingALevelSpendsThePricesSavesAndReports) {
  OpenPreGame([](Profile& p) {
    p.playerStage = 2;
    p.playerExperience = 1000;
    p.totalPlayerExperience = 1000;
    p.playerTokens = 500;
    p.playerBatteries = 5;
  });
  const UpgradeParameterGameData& damage = GunParam(0);
  // The level is read further down by this key, so the first tile really has to be the gun's
  // damage.
  ASSERT_EQ(damage.key, UpgradeParameterKeys::GunDamageKey);
  // The prices are copied before the purchase, because afterwards the next level is 3 and the same
  // calls would be about that one.
  const uint64_t exp = damage.ExperiencePriceForNextLevel();
  const uint64_t tokens = damage.TokenPriceForNextLevel();
  const uint64_t batteries = damage.BatteryPriceForNextLevel();
  SelectGunParameter(0);
  host::Text* caption = menu_ui::Caption(Detail().buyButton.get());
  EXPECT_EQ(caption->text(), "Upgrade");
  // The normal colour tells the player that the price can be paid; the popup test below sees the
  // other colour.
  EXPECT_EQ(caption->color(), VisualsAndColorManager::Instance().normalColorTextButton);
  EXPECT_EQ(Plain(Detail().paramDescription), damage.description);
  EXPECT_EQ(Plain(ParamTile(0).levelText), "LVL1");

  Tap(Detail().buyButton);
  // Levels are stored per parameter key, not per tile, and start at 1, so one purchase makes 2.
  EXPECT_EQ(profile().upgradeLevels[static_cast<int>(UpgradeParameterKeys::GunDamageKey)], 2);
  EXPECT_EQ(profile().playerExperience, 1000 - exp);
  EXPECT_EQ(profile().playerTokens, 500 - tokens);
  EXPECT_EQ(profile().playerBatteries, 5 - batteries);
  EXPECT_EQ(profile().totalPlayerExperience, 1000u) << "spending experience never lowers the level";
  EXPECT_EQ(Plain(ParamTile(0).levelText), "LVL2");
  // The header must show the reduced experience without the screen being reopened.
  EXPECT_EQ(Plain(HeaderPanelManager::Instance().expirienceText), HeaderPanelManager::GetFormattingString(1000 - exp));
  EXPECT_EQ(MenuSounds::Instance().PlayedCount(MenuSound::UpgradePurchase), 1);
  EXPECT_EQ(MenuSounds::Instance().SpokenCount(MenuSpeech::DamageUpgrade), 1);
  const auto purchases = Events("upgrade_purchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(std::get<std::string>(purchases[0].at("upgradename")), damage.title);

  // The file is read one frame after the purchase, so the save has until then to be written.
  host.Frames(1);
  EXPECT_EQ(SavedProfile().upgradeLevels.at(static_cast<int>(UpgradeParameterKeys::GunDamageKey)), 2);
}

// A player must see which tile the Upgrade button acts on, and what to do before any is picked.
TEST_F(UpgradeScreenTest, TheSelectedParameterStandsOutAndTheEmptyChoiceSaysWhatToDo) {
  OpenPreGame([](Profile& p) {
    p.playerStage = 2;
    p.playerExperience = 1000;
  });
  Tap(TypeTile(kGunTile).button);
  ASSERT_TRUE(Shown(preGame().upgradePanel));
  EXPECT_EQ(Plain(Detail().paramDescription), std::string(UpgradePanelManager::kPickParameterHint));
  EXPECT_FALSE(Detail().buyButton->interactable());
  auto tint = [this](int i) { return ParamTile(i).contentPanel->GetComponent<host::Image>()->color(); };
  // The plain look is taken from tile 0 before anything is selected, and tile 1 must match it;
  // otherwise the comparisons below would prove nothing.
  const host::Color unselected = tint(0);
  EXPECT_EQ(tint(1), unselected);

  // Starts with the second tile, then moves to the first, so the mark is seen both arriving and
  // leaving. The description has to follow the same choice.
  Tap(ParamTile(1).button);
  EXPECT_NE(tint(1), unselected) << "the selected tile looks like the others";
  EXPECT_EQ(tint(0), unselected);
  EXPECT_EQ(Plain(Detail().paramDescription), GunParam(1).description);

  Tap(ParamTile(0).button);
  EXPECT_NE(tint(0), unselected);
  EXPECT_EQ(tint(1), unselected) << "the previous selection keeps its mark";
}

// The phone's back key leaves the pre-game screen like its Back button, but never from under a popup.
TEST_F(UpgradeScreenTest, TheBackKeyLeavesThePreGameScreenUnlessAPopupIsOpen) {
  OpenPreGame([](Profile& p) { p.playerStage = 1; });
  auto backKey = [this] {
    host.input().PressBackKey();
    host.Frames(1);
  };
  SelectGunParameter(2);  // locked at stage 1: Upgrade explains in a popup
  // A locked parameter can still be pressed for, unlike a maxed-out one, since the popup is what
  // explains the lock.
  Tap(Detail().buyButton);
  InfoPopupPanelManager& info = InfoPopupPanelManager::Instance();
  ASSERT_TRUE(info.IsShown());
  backKey();
  EXPECT_TRUE(preGame().IsOpen());
  EXPECT_FALSE(Shown(MainMenuManager::Instance().currentPanel));

  Tap(info.yesButton);
  ASSERT_FALSE(info.IsShown());
  // Two presses are needed from here: the first closes the detail panel, the second leaves the
  // screen. Handling both in one press would skip the object tiles.
  backKey();
  EXPECT_TRUE(preGame().IsOpen()) << "the back key left from the detail panel";
  EXPECT_TRUE(Shown(preGame().upgradeTypesPanel));
  backKey();
  EXPECT_FALSE(preGame().IsOpen());
  EXPECT_TRUE(Shown(MainMenuManager::Instance().currentPanel));
  // The header goes away together with the pre-game screen.
  EXPECT_FALSE(Shown(HeaderPanelManager::Instance().currentPanel));
}

// Back ("<" or the back key) from an object's detail panel shows the tiles of the type it came
// from; Back from the tiles leaves for the main menu.
TEST_F(UpgradeScreenTest, BackFromTheDetailPanelReturnsToItsListThenToTheMainMenu) {
  OpenPreGame([](Profile& p) { p.playerStage = 2; });
  // Button 2 is the Gear type. The screen opens on the weapons, so a Back that fell to the
  // starting type instead of the one in use would be noticed.
  Tap(preGame().upgradeToggleButtons.at(2));
  // The title is kept from before the detail panel opens, to compare with it after the return.
  const std::string gearTitle = Plain(preGame().panelTitle);
  Tap(TypeTile(0).button);
  ASSERT_TRUE(Shown(preGame().upgradePanel));

  host::Button* back = menu_ui::ButtonOf(preGame().backButton.get());
  // A baseline for the click sound: one tap on Back must add exactly one, however many panels
  // change.
  const int clicks = MenuSounds::Instance().PlayedCount(MenuSound::ButtonClick);
  Tap(back);
  EXPECT_TRUE(preGame().IsOpen());
  EXPECT_FALSE(Shown(MainMenuManager::Instance().currentPanel));
  EXPECT_FALSE(Shown(preGame().upgradePanel));
  EXPECT_TRUE(Shown(preGame().upgradeTypesPanel));
  EXPECT_EQ(preGame().TypesManager()->CurrentType(), UpgradeTypeKey::Gear) << "back on another type's tiles";
  EXPECT_EQ(Plain(preGame().panelTitle), gearTitle);
  EXPECT_TRUE(Shown(HeaderPanelManager::Instance().currentPanel));
  EXPECT_EQ(MenuSounds::Instance().PlayedCount(MenuSound::ButtonClick), clicks + 1);

  // The same button now acts from the object tiles and so leads to the main menu.
  Tap(back);
  EXPECT_FALSE(preGame().IsOpen());
  EXPECT_TRUE(Shown(MainMenuManager::Instance().currentPanel));
}

TEST_F(UpgradeScreenTest, LockedObjectsAndParametersShowTheirStage) {
  // With this much experience the price cannot be the obstacle, so what follows comes from the
  // stage alone.
  OpenPreGame([](Profile& p) {
    p.playerStage = 1;
    p.playerExperience = 100000;
  });
  const UpgradeObjectGameData& rifle =
      GameData::Instance().upgrades().GetUpgradeData(UpgradeTypeKey::PlayerWeaponsKey).at(kRifleTile);
  // Guards the premise: were the rifle open from stage 1 in the game data, there would be no lock
  // to look at.
  ASSERT_GT(rifle.AvailableFromStage(), 1);
  EXPECT_TRUE(TypeTile(kRifleTile).isLocked);
  EXPECT_TRUE(Shown(TypeTile(kRifleTile).lockPanel));
  EXPECT_EQ(Plain(TypeTile(kRifleTile).lockLevel), "STAGE " + std::to_string(rifle.AvailableFromStage()));
  EXPECT_EQ(Plain(TypeTile(kRifleTile).lockTitle), rifle.title) << "a locked tile must say what it opens";

  // The gun's critical chance opens at a later stage than the gun itself.
  const int critical = 2;
  const UpgradeParameterGameData& param = GunParam(critical);
  ASSERT_GT(param.BeginStageRequirement(), 1);
  // The gun itself is open, so only this one line of its tile carries a lock, with its own text.
  UpgradeTextPanel& line = *TypeTile(kGunTile).upgradeTextPanels.at(critical);
  EXPECT_TRUE(Shown(line.lockPanel));
  EXPECT_EQ(Plain(line.lockTitleText), "Available from stage " + std::to_string(param.BeginStageRequirement()));

  SelectGunParameter(critical);
  EXPECT_TRUE(Shown(ParamTile(critical).lockPanel));
  // Three stage values feed three texts here: the tile uses StageRequirement, the description
  // BeginStageRequirement, and the popup the requirement for the next level. Keep them apart when
  // changing any of these texts.
  EXPECT_EQ(Plain(ParamTile(critical).lockLevel), "STAGE " + std::to_string(param.StageRequirement()));
  EXPECT_EQ(Plain(Detail().paramDescription), "Complete stage " + std::to_string(param.BeginStageRequirement()) +
                                                  " to upgrade " + param.title + ".");
  Tap(Detail().buyButton);
  InfoPopupPanelManager& info = InfoPopupPanelManager::Instance();
  EXPECT_TRUE(info.IsShown());
  EXPECT_EQ(Plain(info.titleText), "Upgrade is not available");
  EXPECT_EQ(Plain(info.contentText), "Complete Stage " + std::to_string(param.StageRequirementForNextLevel()) +
                                         " to unlock " + param.title + " level 2 upgrade.");
  // Looks at the raw text, because the comparison above went through Plain, which drops the colour
  // tag around the highlighted part.
  EXPECT_NE(info.contentText->text().find("<color=#"), std::string::npos);
  // The refused purchase must leave the level where it was.
  EXPECT_EQ(profile().upgradeLevels[static_cast<int>(param.key)], 1);
  Tap(info.yesButton);
  EXPECT_FALSE(info.IsShown());
}

TEST_F(UpgradeScreenTest, AMaxedOutParameterCannotBeBought) {
  int top = 0;
  OpenPreGame([&top](Profile& p) {
    // Each level has one entry in the value list, so the entry count is also the top level: with 5
    // values, level 5 is the last. It is read inside the setup and handed out through the captured
    // variable for the checks below.
    top = static_cast<int>(
        GameData::Instance().upgrades().GetUpgradeParameterByKey(UpgradeParameterKeys::GunDamageKey)->parameterValues().size());
    p.playerStage = 2;
    p.playerExperience = 1000000;
    p.upgradeLevels[static_cast<int>(UpgradeParameterKeys::GunDamageKey)] = top;
  });
  SelectGunParameter(0);
  UpgradePanel& tile = ParamTile(0);
  // There is no next level to compare with, so dashes stand in place of the gain, and the cost
  // line gives way to the maxed-out text.
  EXPECT_EQ(Plain(tile.deltaValueText), "---");
  EXPECT_FALSE(tile.upgradeCostText->gameObject().activeSelf());
  EXPECT_TRUE(tile.maxedOutText->gameObject().activeSelf());
  EXPECT_FALSE(Detail().buyButton->interactable());
  EXPECT_EQ(menu_ui::Caption(Detail().buyButton.get())->text(), "Maxed Out");
  // The text has to do two jobs: still describe the parameter and say that the top is reached. The
  // hint to pick a parameter would be wrong, since one is selected.
  const std::string said = Plain(Detail().paramDescription);
  EXPECT_EQ(said.find(std::string(UpgradePanelManager::kPickParameterHint)), std::string::npos);
  EXPECT_NE(said.find(GunParam(0).description), std::string::npos) << said;
  EXPECT_NE(said.find("top level"), std::string::npos) << said;

  Detail().BuyUpgrade();  // a stray call past the disabled button
  // BuyUpgrade has to refuse by itself: level, experience and events all stay untouched even
  // though the disabled button was bypassed.
  EXPECT_EQ(profile().upgradeLevels[static_cast<int>(UpgradeParameterKeys::GunDamageKey)], top);
  EXPECT_EQ(profile().playerExperience, 1000000u);
  EXPECT_TRUE(Events("upgrade_purchase").empty());
}

TEST_F(UpgradeScreenTest, TooFewResourcesOpenTheUpgradeNotAvailablePopup) {
  // Only the stage is set, so nothing locks the gun's damage; what is missing is the means to pay.
  OpenPreGame([](Profile& p) { p.playerStage = 2; });
  SelectGunParameter(0);
  EXPECT_EQ(menu_ui::Caption(Detail().buyButton.get())->color(), VisualsAndColorManager::Instance().notAvailableTextColor);
  // A price the player cannot pay is shown in the not-available colour.
  EXPECT_EQ(ParamTile(0).resourcePanels[0]->title->color(), VisualsAndColorManager::Instance().notAvailableTextColor);
  Tap(Detail().buyButton);
  // A different popup from the one for locked parameters: that one names a stage to complete, this
  // one asks for resources.
  UpgradeNotPossiblePopupManager& popup = UpgradeNotPossiblePopupManager::Instance();
  EXPECT_TRUE(Shown(popup.currentPanel));
  // Closing the popup must bring the player back to the same choice, so the screen is checked
  // before and after.
  EXPECT_TRUE(Shown(preGame().currentPanel)) << "the popup sits over the screen";
  EXPECT_EQ(Plain(popup.titleText), "Upgrade Not Available");
  EXPECT_EQ(Plain(popup.contentText), "You need more resources in order to upgrade " + GunParam(0).title + " to level 2");
  EXPECT_EQ(MenuSounds::Instance().SpokenCount(MenuSpeech::PurchaseNoExperience), 1);
  Tap(menu_ui::ButtonOf(popup.backButton.get()));
  EXPECT_FALSE(Shown(popup.currentPanel));
  EXPECT_TRUE(Shown(preGame().currentPanel));
  EXPECT_EQ(profile().upgradeLevels[static_cast<int>(UpgradeParameterKeys::GunDamageKey)], 1);
}

TEST_F(UpgradeScreenTest, AttentionMarkersShowAffordableUpgradesAndClearWhenSeen) {
  OpenPreGame([](Profile& p) {
    p.playerStage = 2;
    p.playerExperience = 60;  // enough for the gun's clip size, not for its damage
  });
  const UpgradeParameterGameData& clip = GunParam(1);
  ASSERT_EQ(clip.key, UpgradeParameterKeys::GunClipSizeKey);
  // The test needs 60 experience to lie between the two prices. These checks fail first if the
  // game data moves either of them.
  ASSERT_LE(clip.ExperiencePriceForNextLevel(), 60u);
  ASSERT_GT(GunParam(0).ExperiencePriceForNextLevel(), 60u);
  auto marked = [](const host::GameObject* control) { return ControlAttentionExtension::AttentionShown(control); };

  // The marker appears at every step on the way down: the upgrade button, the type, then the
  // object, so the player is led to the one parameter that can be bought.
  EXPECT_TRUE(marked(&preGame().upgradeToggleButton->gameObject()));
  EXPECT_TRUE(marked(&preGame().upgradeToggleButtons[0]->gameObject()));
  EXPECT_TRUE(marked(TypeTile(kGunTile).contentPanel.get()));

  Tap(TypeTile(kGunTile).button);
  EXPECT_FALSE(marked(ParamTile(0).contentPanel.get())) << "not affordable";
  EXPECT_TRUE(marked(ParamTile(1).contentPanel.get()));
  // Selecting the tile counts as having seen it. That is kept in the profile by parameter key,
  // where true means no marker is needed any more.
  Tap(ParamTile(1).button);
  EXPECT_FALSE(marked(ParamTile(1).contentPanel.get())) << "looked at";
  EXPECT_EQ(profile().upgradeParamAttention[static_cast<int>(clip.key)], true);

  // Buying it spends what made it affordable; once affordable again it draws attention anew.
  Tap(Detail().buyButton);
  // The purchase clears the seen flag again. Left at true, it would keep the marker away the next
  // time the parameter can be paid for.
  EXPECT_EQ(profile().upgradeParamAttention[static_cast<int>(clip.key)], false);
}

TEST_F(UpgradeScreenTest, AnUnlockedParameterPlaysItsUnlockAnimationOnce) {
  const int critical = 2;
  OpenPreGame([](Profile& p) { p.playerStage = 2; });
  const int key = static_cast<int>(GunParam(critical).key);
  // Opening the pre-game screen must not use up the animation; it belongs to the detail panel,
  // which opens on the next line.
  ASSERT_FALSE(profile().upgradeParamLockAnimation[key]);
  Tap(TypeTile(kGunTile).button);
  UpgradePanel& tile = ParamTile(critical);
  // The flag is set as soon as the tile is shown, not when the animation ends, so leaving early
  // does not bring it back.
  EXPECT_TRUE(profile().upgradeParamLockAnimation[key]);
  // The tile counts as unlocked at once, while its lock panel may stay visible until the animation
  // has run; hence the second of waiting before that is checked.
  EXPECT_FALSE(tile.isLocked);
  EXPECT_TRUE(Shown(tile.contentPanel));
  host.Seconds(1.0);
  EXPECT_FALSE(tile.lockPanel->activeSelf()) << "the animation's idle state hides the lock";
  // A parameter open from the first stage never animates.
  EXPECT_TRUE(profile().upgradeParamLockAnimation[static_cast<int>(GunParam(0).key)]);
  EXPECT_FALSE(ParamTile(0).lockPanel->activeSelf());
}

TEST_F(UpgradeScreenTest, AReachedParameterLosesItsLockAlsoOnATileThatUnlockedBefore) {
  constexpr int kStage = 12;
  OpenPreGame([](Profile& p) { p.playerStage = kStage; });
  const auto& abilities = GameData::Instance().upgrades().GetUpgradeData(UpgradeTypeKey::Abilites);
  // The type's enum value doubles as the index of its button.
  Tap(preGame().upgradeToggleButtons.at(static_cast<std::size_t>(UpgradeTypeKey::Abilites)));
  host::Button* back = menu_ui::ButtonOf(preGame().backButton.get());
  // Each object twice, from the last to the first and back: every tile is reused after an unlock.
  std::vector<std::size_t> order;
  // The index is unsigned, so it is compared before being lowered; counting down with i >= 0 would
  // never end. Three objects give 2, 1, 0 here and 0, 1, 2 from the next loop.
  for (std::size_t i = abilities.size(); i-- > 0;) order.push_back(i);
  for (std::size_t i = 0; i < abilities.size(); ++i) order.push_back(i);
  for (const std::size_t object : order) {
    const UpgradeObjectGameData& o = abilities.at(object);
    // A locked object has no detail panel to inspect at this stage.
    if (o.AvailableFromStage() > kStage) continue;
    Tap(TypeTile(static_cast<int>(object)).button);
    ASSERT_TRUE(Shown(preGame().upgradePanel)) << o.title;
    // Gives a running unlock animation time to finish, so the lock panel is judged in its final
    // state.
    host.Seconds(1.0);
    for (std::size_t i = 0; i < o.upgradeParams().size(); ++i) {
      const UpgradeParameterGameData& param = o.upgradeParams()[i];
      // The stage itself counts as reached: a parameter that begins at stage 12 is open here, one
      // that begins at 13 keeps its lock. Checking both directions also catches a lock that was
      // wrongly removed from a reused tile.
      const bool reached = kStage >= param.BeginStageRequirement();
      EXPECT_EQ(ParamTile(static_cast<int>(i)).lockPanel->activeSelf(), !reached) << o.title << ": " << param.title;
    }
    // Returns to the object tiles, where the next round's tap has to land.
    Tap(back);
  }
}

}  // namespace
}  // namespace vexa::testing
