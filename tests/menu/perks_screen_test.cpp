// The perks screen through its widgets: picking up to three perks, putting one back, the picks
// surviving a reload of the menu and being spent when the stage starts, locked and unowned perks,
// and the marker of perks not yet seen.
#include <algorithm>
#include <string>

#include "menu/attention_controller.h"
#include "menu/main_menu_manager.h"
#include "menu/perk_plate.h"
#include "menu/perks_panel_manager.h"
#include "menu/pick_perk_plate.h"
#include "menu/pre_game_update_manager.h"
#include "menu/visuals_and_color_manager.h"
#include "menu_scene_fixture.h"

namespace vexa::testing {
namespace {

class PerksScreenTest : public MenuSceneTest {
 protected:
  PreGameUpdateManager& preGame() { return PreGameUpdateManager::Instance(); }
  PerksPanelManager& perks() { return *preGame().PerksManager(); }
  PerkPlate& Plate(int i) { return *perks().perkPlates.at(static_cast<std::size_t>(i)); }
  PickPerkPlate& Slot(int i) { return *perks().pickPerkPlates.at(static_cast<std::size_t>(i)); }
  std::vector<ProfilePerkKeys>& picks() { return PlayerManager::Instance().selectedPerks; }
  bool EquipLive() { return perks().equipButton->interactable(); }

  // From the main menu through Equipment to the Perks sub-tab.
  void OpenPerks() {
    Tap(MainMenuManager::Instance().survButton);
    Tap(preGame().eqToggleButton);
    Tap(preGame().perksToggleButton);
    ASSERT_TRUE(Shown(preGame().perksPanel));
  }
  // The plate index of the first perk in the grid that satisfies `pred`.
  int FindPlate(const std::function<bool(const BasePerkGameData&)>& pred) {
    for (int i = 0; i < static_cast<int>(perks().perkPlates.size()); ++i) {
      const BasePerkGameData* perk = GameData::Instance().perks().GetPerkByKey(Plate(i).currentPerkKey);
      if (perk && pred(*perk)) return i;
    }
    return -1;
  }
};

TEST_F(PerksScreenTest, PicksFillTheSlotsComeBackAfterAReloadAndAreSpentAtTheStageStart) {
  Boot([](Profile& p) {
    p.playerStage = 20;
    p.playerCourage = 3;
  });
  OpenPerks();
  EXPECT_EQ(Plain(preGame().panelTitle), "Perks");
  // Every perk once, in the order of the stage that opens it.
  std::vector<ProfilePerkKeys> shown;
  int previousStage = 0;
  for (const auto& plate : perks().perkPlates) {
    shown.push_back(plate->currentPerkKey);
    const int stage = GameData::Instance().perks().GetPerkByKey(plate->currentPerkKey)->minStage;
    EXPECT_GE(stage, previousStage);
    previousStage = stage;
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(std::unique(shown.begin(), shown.end()), shown.end()) << "a perk shown twice";
  EXPECT_FALSE(EquipLive()) << "nothing selected yet";

  const ProfilePerkKeys a = Plate(0).currentPerkKey, b = Plate(1).currentPerkKey, c = Plate(2).currentPerkKey,
                        d = Plate(3).currentPerkKey;
  Tap(Plate(0).toggleButton);
  EXPECT_EQ(Plain(perks().titleText), GameData::Instance().perks().GetPerkByKey(a)->title);
  EXPECT_TRUE(EquipLive());
  Tap(perks().equipButton);
  EXPECT_TRUE(Slot(0).IsPick);
  EXPECT_EQ(Slot(0).currentPerkKey, a);
  EXPECT_TRUE(Plate(0).IsPicked());
  EXPECT_FALSE(EquipLive()) << "the same perk cannot fill a second slot";

  // A second tap on the selected plate picks it, and leaves the equip button off.
  Tap(Plate(1).toggleButton);
  Tap(Plate(1).toggleButton);
  EXPECT_EQ(Slot(1).currentPerkKey, b);
  EXPECT_FALSE(EquipLive());
  Tap(Plate(2).toggleButton);
  Tap(perks().equipButton);
  EXPECT_EQ(picks(), (std::vector<ProfilePerkKeys>{a, b, c}));
  Tap(Plate(3).toggleButton);
  EXPECT_FALSE(EquipLive()) << "a fourth pick";
  EXPECT_EQ(menu_ui::Caption(perks().equipButton.get())->color(), VisualsAndColorManager::Instance().disableColorTextButton);

  // Putting the second one back frees its slot for the next pick.
  Tap(Slot(1).button);
  EXPECT_FALSE(Slot(1).IsPick);
  EXPECT_FALSE(Plate(1).IsPicked());
  EXPECT_EQ(picks(), (std::vector<ProfilePerkKeys>{a, c}));
  EXPECT_TRUE(EquipLive()) << "the selected fourth perk can now be picked";
  Tap(perks().equipButton);
  EXPECT_EQ(Slot(1).currentPerkKey, d);

  // A new menu scene: the slots and plates are rebuilt from the picks, and a pick can still go back.
  ASSERT_TRUE(host.scenes().LoadScene(kMenu));
  host.Frames(2);
  OpenPerks();
  EXPECT_EQ(perks().counterPickPerks, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Slot(i).IsPick) << i;
    EXPECT_EQ(Slot(i).currentPerkKey, picks()[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(Slot(i).button->interactable()) << i;
  }
  EXPECT_TRUE(Plate(0).IsPicked());
  EXPECT_TRUE(Plate(3).IsPicked());
  EXPECT_FALSE(Plate(1).IsPicked());
  Tap(Slot(0).button);
  EXPECT_EQ(picks(), (std::vector<ProfilePerkKeys>{c, d}));

  // The stage start takes one use of each pick.
  const auto uses = [this](ProfilePerkKeys k) { return profile().perks[static_cast<int32_t>(k)]; };
  const int before = uses(c);
  ASSERT_GT(before, 0);
  Tap(preGame().playButton);
  host.Frames(3);
  EXPECT_EQ(activeScene(), kLevel);
  EXPECT_EQ(uses(c), before - 1);
  EXPECT_EQ(uses(d), before - 1);
  EXPECT_EQ(uses(a), before) << "put back before the stage";
}

TEST_F(PerksScreenTest, LockedAndUnownedPerksCanBeReadButNotPicked) {
  ProfilePerkKeys unowned{};
  Boot([&unowned](Profile& p) {
    p.playerStage = 1;
    unowned = GameData::Instance().perks().GetPerkSortedList().front()->perkKey;
    p.perks[static_cast<int32_t>(unowned)] = 0;
  });
  OpenPerks();
  const int locked = FindPlate([](const BasePerkGameData& perk) { return perk.minStage > 1; });
  ASSERT_GE(locked, 0);
  const BasePerkGameData& perk = *GameData::Instance().perks().GetPerkByKey(Plate(locked).currentPerkKey);
  EXPECT_TRUE(Shown(Plate(locked).disableImage));
  EXPECT_FALSE(Plate(locked).countText->gameObject().activeSelf());
  Tap(Plate(locked).toggleButton);
  EXPECT_EQ(Plain(perks().titleText), "Complete Stage " + std::to_string(perk.minStage) + " to unlock this perk");
  EXPECT_FALSE(perks().contentText->gameObject().activeSelf());
  EXPECT_FALSE(EquipLive());
  Tap(Plate(locked).toggleButton);
  EXPECT_TRUE(picks().empty()) << "a second tap picked a locked perk";

  // No use left: described, with the count at 0, but not pickable.
  const int none = FindPlate([unowned](const BasePerkGameData& p) { return p.perkKey == unowned; });
  ASSERT_GE(none, 0);
  Tap(Plate(none).toggleButton);
  EXPECT_EQ(Plain(Plate(none).countText), "0");
  EXPECT_TRUE(perks().contentText->gameObject().activeSelf());
  EXPECT_FALSE(EquipLive());
  perks().EquipButtonTapped();  // a stray call past the disabled button
  EXPECT_TRUE(picks().empty());
}

TEST_F(PerksScreenTest, PerksNotYetSeenMarkTheEquipmentTabUntilThePerksAreOpened) {
  Boot([](Profile& p) { p.playerStage = 1; });
  Tap(MainMenuManager::Instance().survButton);
  auto marked = [](const host::Ref<host::Button>& b) { return ControlAttentionExtension::AttentionShown(&b->gameObject()); };
  EXPECT_TRUE(marked(preGame().eqToggleButton));
  EXPECT_TRUE(marked(preGame().perksToggleButton));
  Tap(preGame().eqToggleButton);
  Tap(preGame().perksToggleButton);
  EXPECT_FALSE(marked(preGame().eqToggleButton));
  EXPECT_FALSE(marked(preGame().perksToggleButton));
  const BasePerkGameData* first = GameData::Instance().perks().GetPerkSortedList().front();
  EXPECT_TRUE(profile().perksAttention[static_cast<int32_t>(first->perkKey)]);
}

}  // namespace
}  // namespace vexa::testing
