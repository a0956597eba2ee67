/*
 * Runs the player's economy through PlayerManager on a running test host and checks courage,
 * balances, grenades, upgrades, perks, stage starts and reminders. The tests put a starting state
 * straight into the live profile or call the manager's methods, then compare the live profile with
 * what Saved() reads back from disk. Side effects are read from the fixture's fakes: the courage
 * counter's start and stop counts, the recorded analytics events and the scheduled notifications.
 * Work posted to the host, such as a pause, a save or a scene load, takes effect only once frames
 * have run, so the order of calls and Frames() matters throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "config/scene_loader.h"

#include "economy_fixture.h"

namespace vexa::testing {
namespace {

using Kind = InMemoryNotificationService::Kind;

// Returns "<absent>" for a missing key, so a test can tell a value that was not sent from one sent
// as "NA". std::get throws if the value is held as another type, so a perk sent as a number fails
// here instead of being converted.
std::string Text(const AnalyticsValues& values, const std::string& key) {
  auto it = values.find(key);
  return it == values.end() ? "<absent>" : std::get<std::string>(it->second);
}

// The counterpart of Text for whole numbers: -1 marks a missing key, and a value held as a string
// makes std::get throw.
int64_t Number(const AnalyticsValues& values, const std::string& key) {
  auto it = values.find(key);
  return it == values.end() ? -1 : std::get<int64_t>(it->second);
}

TEST_F(EconomyTest, NewProfileStartsWithTheEconomyValues) {
  EXPECT_EQ(player->Courages(), 5);
  EXPECT_TRUE(player->IsCourageFull());
  EXPECT_FALSE(player->IsNoCourage());
  EXPECT_EQ(profile().playerBatteries, 10u);
  EXPECT_EQ(player->ExplosionGrenadeQuantity(), 6);
  EXPECT_EQ(player->EmpGrenadeQuantity(), 4);
  EXPECT_EQ(player->MostReplayedLevel(), 0);
  EXPECT_TRUE(player->selectedPerks.empty());
  // The catalogue's derived values now read the live profile through the manager.
  EXPECT_EQ(&GameData::Instance().profile(), player);
}

// Courage is kept when the sum lies from 0 to 5. A sum outside that range gives 5, and this holds
// below zero too: it is not clamped to 0.
TEST_F(EconomyTest, CourageSumsOutsideTheCapGiveTheCap) {
  struct Case {
    int start, add, expected;
  };
  // 1 - 1 = 0 is in range and stays 0, while 0 - 1 = -1 is out of range and gives 5, as 2 + 100
  // does.
  for (const Case& c : {Case{4, 1, 5}, Case{5, 1, 5}, Case{0, -1, 5}, Case{3, -1, 2}, Case{1, -1, 0}, Case{2, 100, 5}}) {
    profile().playerCourage = c.start;
    player->AddCourages(c.add);
    EXPECT_EQ(player->Courages(), c.expected) << c.start << " + " << c.add;
    EXPECT_EQ(Saved().playerCourage, c.expected) << "saved at once";
  }
  // The steps go 2, 3, 2, 5. The decrease before the refill leaves courage below the cap, so the
  // refill has something to do.
  player->SetCourages(2);
  player->IncreaseCourages();
  EXPECT_EQ(Saved().playerCourage, 3);
  player->DecreaseCourages();
  player->RefillCourages();
  EXPECT_EQ(Saved().playerCourage, 5);
}

// The four balances are unsigned 64-bit numbers, so a plain addition near the top would wrap to a
// small value. Adding stops at kMaxBalance instead.
TEST_F(EconomyTest, BalancesStopAtTheCeilingInsteadOfWrapping) {
  constexpr uint64_t top = Profile::kMaxBalance;
  struct Case {
    uint64_t start, add, expected;
  };
  // A start of top - 25 lands exactly on the ceiling, and top - 5 would pass it and is cut.
  // UINT64_MAX, already above the ceiling, stays as it is: adding never lowers a balance. In the
  // last case the amount itself is huge, so the ceiling has to hold for a large addend as well.
  for (const Case& c : {Case{top, 25, top}, Case{UINT64_MAX, 25, UINT64_MAX}, Case{top - 5, 25, top}, Case{top - 25, 25, top}, Case{10, 25, 35},
                        Case{0, UINT64_MAX, top}}) {
    profile().playerTokens = profile().playerBatteries = profile().playerExperience = c.start;
    // AddExperience raises both the spendable experience and the lifetime total, so both need the
    // same start.
    profile().totalPlayerExperience = c.start;
    player->AddTokens(c.add);
    player->AddBatteries(c.add);
    player->AddExperience(c.add);
    EXPECT_EQ(profile().playerTokens, c.expected) << c.start << " + " << c.add;
    EXPECT_EQ(profile().playerBatteries, c.expected) << c.start << " + " << c.add;
    EXPECT_EQ(profile().playerExperience, c.expected) << c.start << " + " << c.add;
    EXPECT_EQ(profile().totalPlayerExperience, c.expected) << c.start << " + " << c.add;
  }
  // BuyBatteries adds one battery for the given token price. At price 0 only the battery side can
  // change, and it must stay at the ceiling.
  profile().playerBatteries = top;
  player->BuyBatteries(0);
  EXPECT_EQ(Saved().playerBatteries, top);
}

// Three purchases in a row: the first uses the box and leaves the 100 tokens alone, the second has
// no box and pays 70, leaving 30, and the third can pay only the 30 that are left.
TEST_F(EconomyTest, BuyFullCourageUsesABoxBeforeTokens) {
  profile().playerCourage = 1;
  profile().playerTokens = 100;
  player->AddCourageBoxes(1);
  player->BuyFullCourage(70);
  EXPECT_EQ(player->Courages(), 5);
  EXPECT_EQ(profile().courageBoxCount, 0);
  EXPECT_EQ(profile().playerTokens, 100u);
  EXPECT_EQ(stats().generalStats.generalGeneralStats.courageRefillBoxesUsed, 1);
  EXPECT_EQ(counter.stops, 1);  // in the menu a box stops the refill clock

  profile().playerCourage = 0;
  player->BuyFullCourage(70);
  EXPECT_EQ(Saved().playerTokens, 30u);
  EXPECT_EQ(Saved().playerCourage, 5);
  player->BuyFullCourage(70);  // a price above the balance empties it instead of wrapping
  EXPECT_EQ(Saved().playerTokens, 0u);
  // Still 1 from the box: the two purchases paid with tokens did not call StopLifeCounter.
  EXPECT_EQ(counter.stops, 1);
}

TEST_F(EconomyTest, ExperienceRaisesTheLevelAlongTheTable) {
  // Totals needed: level 2 at 100, level 3 at 300, level 4 (the top) at 700.
  struct Step {
    uint64_t add;
    int level;
  };
  uint64_t total = 0;
  // The totals run 99, 150, 600, 699, 700, 5700. 99 and 699 sit one below a threshold and 700
  // exactly on one, so a level is reached at its total, not after it. Past the last threshold the
  // level stays at 4.
  for (const Step& s : {Step{99, 1}, Step{51, 2}, Step{450, 3}, Step{99, 3}, Step{1, 4}, Step{5000, 4}}) {
    player->AddExperience(s.add);
    total += s.add;
    EXPECT_EQ(profile().playerLevel, s.level) << "total " << total;
    EXPECT_EQ(Saved().totalPlayerExperience, total);
  }
  // Nothing was spent on the way, so the spendable experience still equals the lifetime total.
  EXPECT_EQ(profile().playerExperience, total);
}

// The level follows the lifetime total, which spending leaves alone. After the purchase 250
// experience is left, which would be level 2 by the table, but the total of 350 keeps level 3.
TEST_F(EconomyTest, BuyingAnUpgradeSpendsButKeepsTheLevel) {
  player->AddExperience(350);
  player->AddTokens(15);
  ASSERT_EQ(profile().playerLevel, 3);
  // The prices come in the order experience, tokens, batteries: 350 - 100 = 250, 15 - 10 = 5 and
  // 10 - 1 = 9. An upgrade never bought counts as level 1, so the first purchase stores 2.
  player->BuyUpgrade(UpgradeParameterKeys::GunDamageKey, 100, 10, 1);
  Profile saved = Saved();
  EXPECT_EQ(saved.playerExperience, 250u);
  EXPECT_EQ(saved.totalPlayerExperience, 350u);
  EXPECT_EQ(saved.playerLevel, 3);
  EXPECT_EQ(saved.playerTokens, 5u);
  EXPECT_EQ(saved.playerBatteries, 9u);
  EXPECT_EQ(saved.upgradeLevels.at(static_cast<int>(UpgradeParameterKeys::GunDamageKey)), 2);
  EXPECT_EQ(stats().generalStats.generalGeneralStats.experienceSpentOnUpgrades, 100u);
  EXPECT_EQ(stats().generalStats.generalGeneralStats.batteriesUsed, 1u);

  // A caller that skipped the affordability check empties the balances; nothing wraps to a fortune.
  player->BuyUpgrade(UpgradeParameterKeys::GunDamageKey, 1000, 1000, 1000);
  saved = Saved();
  EXPECT_EQ(saved.playerExperience, 0u);
  EXPECT_EQ(saved.playerTokens, 0u);
  EXPECT_EQ(saved.playerBatteries, 0u);
  // Spending 5 from an empty balance leaves 0. The purchase that follows adds its one battery even
  // though there are no tokens to pay the 40, hence 1 battery and 0 tokens.
  player->SpendBatteries(5);
  player->BuyBatteries(40);
  EXPECT_EQ(Saved().playerBatteries, 1u);
  EXPECT_EQ(Saved().playerTokens, 0u);
}

// Set quantities are clamped to the range from 0 to the current stock limit: 9 becomes 6, -3
// becomes 0, and 2 is kept.
TEST_F(EconomyTest, GrenadeStocksFollowTheLiveStockLimit) {
  player->SetExplosionGrenadeQuantity(9);
  EXPECT_EQ(Saved().explosionGrenadeQuantity, 6);
  player->SetEmpGrenadeQuantity(-3);
  EXPECT_EQ(Saved().empGrenadeQuantity, 0);
  player->SetEmpGrenadeQuantity(2);
  EXPECT_EQ(Saved().empGrenadeQuantity, 2);

  // The upgrade raises the limit at once: derived values are read from the live profile.
  player->BuyUpgrade(UpgradeParameterKeys::ExplosionGrenadesMaxAmmoStockKey, 0, 0, 0);
  player->SetExplosionGrenadeQuantity(9);
  EXPECT_EQ(player->ExplosionGrenadeQuantity(), 8);
  player->RefillEMPGrenadeQuantity();
  EXPECT_EQ(Saved().empGrenadeQuantity, 4);

  // Filling the stock from 0 to 4 costs one flat price, whatever the number of grenades: 50 - 20 =
  // 30.
  profile().playerTokens = 50;
  player->SetEmpGrenadeQuantity(0);
  player->BuyFullEMPGrenadeQuantity(20);
  EXPECT_EQ(Saved().empGrenadeQuantity, 4);
  EXPECT_EQ(Saved().playerTokens, 30u);

  // The equipped type decides which stock SpendEquippedGrenade takes from. The second call finds
  // the EMP stock empty and leaves it at 0, and the 8 explosion grenades are not touched.
  profile().equippedGrenadeType = GrenadeType::EMPGrenade;
  player->SetEmpGrenadeQuantity(1);
  player->SpendEquippedGrenade();
  player->SpendEquippedGrenade();
  EXPECT_EQ(Saved().empGrenadeQuantity, 0);
  EXPECT_EQ(Saved().explosionGrenadeQuantity, 8);
}

TEST_F(EconomyTest, MostReplayedLevelPrefersTheLaterStageOnATie) {
  struct Case {
    std::vector<std::pair<int, int>> replays;  // stage, times started, in the order first started
    int expected;
  };
  // With equal counts of 2 the later stage wins, but a higher count beats a later stage: 3, 2 and
  // 1 starts give stage 1. With no replays the answer is 0, which is no stage.
  const std::vector<Case> cases = {
      {{}, 0},
      {{{1, 1}}, 1},
      {{{1, 2}, {2, 2}}, 2},
      {{{1, 2}, {2, 2}, {3, 3}}, 3},
      {{{1, 3}, {2, 2}, {3, 1}}, 1},
  };
  for (const Case& c : cases) {
    // Counts pile up in the profile, so without this each case would start from the counts of the
    // one before.
    profile().countReplay.clear();
    for (auto [stage, times] : c.replays) {
      // CountReplay takes no stage: it counts for the profile's current one, so the stage must be
      // set first.
      profile().playerStage = stage;
      for (int i = 0; i < times; ++i) player->CountReplay();
    }
    EXPECT_EQ(player->MostReplayedLevel(), c.expected);
  }
  EXPECT_EQ(Saved().countReplay, profile().countReplay);
}

// Follows one accepted stage start from end to end: courage, replay count, perk uses, analytics
// events in order, and then the scene load, which needs further frames.
TEST_F(EconomyTest, PlayLevelSpendsCourageCountsAndLoadsTheLevel) {
  profile().playerStage = 6;  // explosion grenades are offered from stage 6
  profile().perks[3] = 1;
  profile().perks[7] = 0;
  player->selectedPerks = {ProfilePerkKeys::ReloadSpeedBoostPerkKey, ProfilePerkKeys::GunDamageBoostPerkKey,
                           ProfilePerkKeys::ReloadSpeedBoostPerkKey, ProfilePerkKeys::EnemyHPDownPerkKey};
  player->PlayLevel();

  EXPECT_EQ(counter.starts, 1);  // the first unit spent from a full courage starts the refill clock
  Profile saved = Saved();
  EXPECT_EQ(saved.playerCourage, 4);
  EXPECT_EQ(saved.countReplay.at(6), 1);
  // One use per pick, never below zero, even for a perk picked twice or with no use left.
  EXPECT_EQ(saved.perks.at(3), 0);
  EXPECT_EQ(saved.perks.at(7), 0);
  // Perk 13 started with the new profile's 3 uses and was picked once.
  EXPECT_EQ(saved.perks.at(13), 2);

  // An assertion, not an expectation: the lines below index the events and would read past the end
  // if one were missing.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "stage_launch");
  EXPECT_EQ(std::get<int64_t>(events[0].values.at("stage_num")), 6);
  EXPECT_EQ(events[1].name, "grenade_equip");
  EXPECT_EQ(Text(events[1].values, "grenadetype"), "ExplosionGrenade");
  EXPECT_EQ(events[2].name, "perks_equip");
  // Each pick goes out as its key's number.
  EXPECT_EQ(Number(events[2].values, "perk_1"), static_cast<int64_t>(ProfilePerkKeys::ReloadSpeedBoostPerkKey));
  EXPECT_EQ(Number(events[2].values, "perk_2"), static_cast<int64_t>(ProfilePerkKeys::GunDamageBoostPerkKey));
  EXPECT_EQ(Number(events[2].values, "perk_3"), static_cast<int64_t>(ProfilePerkKeys::ReloadSpeedBoostPerkKey));
  EXPECT_EQ(Number(events[2].values, "perk_4"), static_cast<int64_t>(ProfilePerkKeys::EnemyHPDownPerkKey));
  // The checks of slots 1 and 2 prove the order of the picks only if the two keys have different
  // numbers.
  EXPECT_NE(static_cast<int>(ProfilePerkKeys::ReloadSpeedBoostPerkKey), static_cast<int>(ProfilePerkKeys::GunDamageBoostPerkKey));

  host.Frames(2);
  EXPECT_EQ(host.scenes().activeScene().buildIndex, kLevelSceneIndex);
  // The perk selection lasts through the stage: the catalogue sees it.
  EXPECT_GT(GameData::Instance().PerkValue(ProfilePerkKeys::ReloadSpeedBoostPerkKey), 0.0f);
  player->ResetPerks();
  EXPECT_EQ(GameData::Instance().PerkValue(ProfilePerkKeys::ReloadSpeedBoostPerkKey), 0.0f);
}

TEST_F(EconomyTest, PlayLevelWithoutGrenadesOrFullCourage) {
  profile().playerCourage = 3;
  player->PlayLevel();
  // Courage was already below the cap, so PlayLevel does not start the clock again.
  EXPECT_EQ(counter.starts, 0);
  // At stage 1 no grenade_equip event goes out, so perks_equip comes second instead of third.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].name, "perks_equip");
  // With nothing picked the first slots are sent as "NA", but the fourth is left out of the event
  // altogether. It did go out in the test above, where four perks were picked.
  EXPECT_EQ(Text(events[1].values, "perk_1"), "NA");
  EXPECT_EQ(Text(events[1].values, "perk_3"), "NA");
  EXPECT_EQ(Text(events[1].values, "perk_4"), "<absent>");

  // Stage 1 from the main menu with no courage: the sum below zero gives the cap.
  host.Frames(1);  // the level has loaded: a stage may start again
  profile().playerCourage = 0;
  EXPECT_TRUE(player->PlayLevel());
  EXPECT_EQ(Saved().playerCourage, 5);
}

TEST_F(EconomyTest, PerkUsesAndMarksFollowTheAvailablePerks) {
  // At stage 1 the fixture offers perks 0, 3 and 6 (and others of first stage 1 only).
  std::vector<int> available;
  for (const auto* perk : GameData::Instance().perks().GetAvailablePerks()) available.push_back(static_cast<int>(perk->perkKey));
  // With an empty list the loop below would only show that nothing changed.
  ASSERT_FALSE(available.empty());
  player->AddPerks(2);
  player->WasViewedPerks();
  Profile saved = Saved();
  for (int key = 0; key < 24; ++key) {
    const bool offered = std::find(available.begin(), available.end(), key) != available.end();
    // A new profile holds 3 uses of each of these perks. AddPerks gives its 2 only to the offered
    // ones, making 5, and WasViewedPerks marks the same set.
    EXPECT_EQ(saved.perks.at(key), offered ? 5 : 3) << key;
    EXPECT_EQ(profile().perksAttention.at(key), offered) << key;
  }
  // Adding by key does not depend on the perk being offered: 17 was not among the offered ones, so
  // it goes from 3 to 7.
  player->AddPerkByKey(ProfilePerkKeys::NoFailReloadPerkKey, 4);
  EXPECT_EQ(Saved().perks.at(17), 7);
}

TEST_F(EconomyTest, UpgradeMarksResetOnlyWhereNothingCanBeBought) {
  profile().playerStage = 2;
  player->AddExperience(100);
  player->AddTokens(10);
  player->WasViewedUpgradeParamByKey(UpgradeParameterKeys::GunDamageKey);  // affordable: keeps its mark
  player->WasViewedUpgradeParamByKey(UpgradeParameterKeys::RifleDamageKey);  // single level: maxed out
  player->ResetViewedUpgradeParamsIfNeeded();
  EXPECT_TRUE(player->UpgradeParamAttentionSeen(UpgradeParameterKeys::GunDamageKey));
  EXPECT_FALSE(player->UpgradeParamAttentionSeen(UpgradeParameterKeys::RifleDamageKey));
  // Unlike the conditional reset above, this clears the mark of an affordable upgrade too.
  player->resetAllViewedUpgradeParam();
  EXPECT_FALSE(player->UpgradeParamAttentionSeen(UpgradeParameterKeys::GunDamageKey));
}

TEST_F(EconomyTest, BackgroundSchedulesCourageRemindersByCourageLeft) {
  // The next unit is read from the refill stamp, not from the counter's cache.
  counter.lifesCounter = 5;
  // The stamp lies 1000 s back in a refill period of 1799 s, so the next unit is due in 1799 -
  // 1000 = 799 s.
  profile().counters["lifeCounter"] = static_cast<uint64_t>(host.manualClock().NowUnixSeconds() - 1000);
  struct Case {
    int courage;
    bool full, first;
  };
  // With 5 or 2 units left nothing is scheduled, with 1 only the reminder for full courage, and
  // with 0 both. Full courage is then due after 4 * 1799 = 7196 s and 5 * 1799 = 8995 s.
  for (const Case& c : {Case{5, false, false}, Case{2, false, false}, Case{1, true, false}, Case{0, true, true}}) {
    profile().playerCourage = c.courage;
    counter.fullCourageTime = (5 - c.courage) * 1799;
    host.application().PostPause(true);
    host.Frames(1);
    const auto* full = notifications->Find(Kind::CourageFull);
    const auto* first = notifications->Find(Kind::FirstCourage);
    EXPECT_EQ(full != nullptr, c.full) << c.courage;
    EXPECT_EQ(first != nullptr, c.first) << c.courage;
    if (full) {
      EXPECT_EQ(full->seconds, (5 - c.courage) * 1799);
    }
    if (first) {
      EXPECT_EQ(first->seconds, 799);
    }
    // Reminders would add up over the passes if each pause did not first remove the earlier ones.
    EXPECT_EQ(notifications->scheduled().size(), size_t{c.full} + size_t{c.first}) << "earlier reminders removed";
  }
  host.application().PostFocus(true);
  host.Frames(1);
  EXPECT_TRUE(notifications->scheduled().empty());
}

// With no counter to ask, the time to full courage is worked out from the missing units: 5 * 1799
// = 8995 s. The test sets no refill stamp, and the first unit is given one whole period.
TEST_F(EconomyTest, BackgroundWithoutACounterUsesWholePeriods) {
  player->SetCourageCounter(nullptr);
  profile().playerCourage = 0;
  host.application().PostPause(true);
  host.Frames(1);
  ASSERT_NE(notifications->Find(Kind::CourageFull), nullptr);
  EXPECT_EQ(notifications->Find(Kind::CourageFull)->seconds, 8995);
  EXPECT_EQ(notifications->Find(Kind::FirstCourage)->seconds, 1799);
}

// Courage and resource changes are announced in the menu, and a pause is announced in the level.
// Each of them is silent in the other scene.
TEST_F(EconomyTest, ListenersHearChangesOnlyInTheirScene) {
  std::vector<PlayerManager::Change> heard;
  int id = player->AddChangeListener([&heard](PlayerManager::Change c) { heard.push_back(c); });
  player->AddCourages(-1);
  player->BuyBatteries(0);
  host.application().PostPause(true);  // in the menu: no pause panel to open
  host.Frames(1);
  EXPECT_EQ(heard, (std::vector{PlayerManager::Change::Courage, PlayerManager::Change::Resources}));

  host.scenes().LoadSceneAsync(kLevelSceneIndex);
  host.Frames(2);
  // Drops what was heard in the menu, so that the next comparison covers the level alone.
  heard.clear();
  player->AddCourages(1);  // no menu header in the level
  host.application().PostPause(true);
  host.Frames(1);
  EXPECT_EQ(heard, std::vector{PlayerManager::Change::LevelPaused});
  player->RemoveChangeListener(id);
  host.application().PostPause(true);
  host.Frames(1);
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace vexa::testing

namespace vexa::testing {
namespace {

// A refused start returns false and leaves no trace: courage, replay count and events stay as the
// first, accepted start left them.
TEST_F(EconomyTest, PlayLevelIsRefusedWhileALoadIsUnderWay) {
  profile().playerCourage = 5;
  ASSERT_TRUE(player->PlayLevel());
  EXPECT_FALSE(player->PlayLevel());  // a second press in the same frame
  EXPECT_EQ(profile().playerCourage, 4);
  EXPECT_EQ(profile().countReplay.at(1), 1);
  EXPECT_EQ(events.size(), 2u);  // one stage_launch and one perks_equip
  // Another load asked for elsewhere also holds the stage back until it is done.
  host.Frames(1);
  host.scenes().LoadSceneAsync(kMenuSceneIndex);
  EXPECT_FALSE(player->PlayLevel());
  host.Frames(1);
  EXPECT_TRUE(player->PlayLevel());
  EXPECT_EQ(profile().playerCourage, 3);
}

// The game's scene switcher, as the economy sees it: a load stays under way for a while (the
// loading screen) before the host is asked for anything.
class RecordingSceneLoader : public SceneLoader {
 public:
  // Only records the request and raises the flag. Nothing here lowers it, so a test decides when
  // the load ends.
  void LoadScene(GameSceneType type, bool) override {
    requested.push_back(type);
    loading = true;
  }
  // Changes as soon as a scene is requested, while LoadedSceneType keeps the old scene until the
  // test sets it.
  GameSceneType CurrentSceneType() const override { return requested.empty() ? GameSceneType::Menu : requested.back(); }
  GameSceneType LoadedSceneType() const override { return loaded; }
  bool IsLoadingScene() const override { return loading; }
  void SetCurrentSceneType(GameSceneType) override {}
  bool WasPlayed() const override { return false; }
  void MarkPlayed() override {}

  std::vector<GameSceneType> requested;
  GameSceneType loaded = GameSceneType::Menu;
  bool loading = false;
};

TEST_F(EconomyTest, PlayLevelGoesThroughTheSceneSwitcherAndWaitsForItsLoad) {
  RecordingSceneLoader loader;
  host.services().RegisterUnowned<SceneLoader>(loader);
  ASSERT_TRUE(player->PlayLevel());
  EXPECT_EQ(loader.requested, std::vector{GameSceneType::Level});
  // Frames alone do not end this load. PlayLevel has to go by the switcher's own flag, not by the
  // host having nothing to load.
  host.Frames(3);
  EXPECT_FALSE(player->PlayLevel()) << "the switcher is still loading";
  EXPECT_EQ(profile().playerCourage, 4);
  loader.loading = false;
  loader.loaded = GameSceneType::Level;
  EXPECT_TRUE(player->PlayLevel());
  EXPECT_EQ(loader.requested.size(), 2u);
  // The loader is a local registered without ownership, and the host lives on after this test
  // body, so it is taken out before it goes out of scope.
  host.services().Remove<SceneLoader>();
}

TEST_F(EconomyTest, ADevelopmentStageIsNeverBelowOne) {
  player->SetPlayerStage(12);
  EXPECT_EQ(Saved().playerStage, 12);
  // Any stage below 1 would have no place in the game's numbering, so -3 is stored as 1.
  player->SetPlayerStage(-3);
  EXPECT_EQ(Saved().playerStage, 1);
}

TEST_F(EconomyTest, BuyingAtTheTopLevelIsRefusedAndSpendsNothing) {
  const auto key = UpgradeParameterKeys::GunDamageKey;
  // Levels count from 1 and each has one entry in the value table, so the number of entries is
  // also the top level.
  const int top = static_cast<int>(GameData::Instance().upgrades().GetUpgradeParameterByKey(key)->parameterValues().size());
  ASSERT_GT(top, 1);
  profile().playerTokens = 1000;
  for (int level = 1; level < top; ++level) ASSERT_TRUE(player->BuyUpgrade(key, 0, 1, 0)) << level;
  EXPECT_EQ(player->UpgradeLevel(key), top);
  EXPECT_FALSE(player->BuyUpgrade(key, 0, 1, 0));
  EXPECT_EQ(player->UpgradeLevel(key), top);
  // Going from level 1 to the top takes top - 1 purchases at one token each. The refused one must
  // not show up here.
  EXPECT_EQ(profile().playerTokens, 1000u - static_cast<uint64_t>(top - 1));
  EXPECT_NO_THROW(GameData::Instance().gameObjects().Gun().Damage());
  // A parameter without a table cannot be bought at all.
  EXPECT_FALSE(player->BuyUpgrade(static_cast<UpgradeParameterKeys>(9999), 0, 1, 0));
}

TEST_F(EconomyTest, TheFirstCourageReminderCountsFromTheStampInAStage) {
  player->SetCourageCounter(nullptr);  // in a stage there is no counter
  profile().playerCourage = 0;
  struct Case {
    int64_t stampAgo;
    int seconds;
  };
  // 3 700 s is two whole periods and 102 s into the third.
  for (const Case& c : {Case{0, 1799}, Case{1000, 799}, Case{3700, 1697}, Case{-60, 1859}}) {
    profile().counters["lifeCounter"] = static_cast<uint64_t>(host.manualClock().NowUnixSeconds() - c.stampAgo);
    host.application().PostPause(true);
    host.Frames(1);
    ASSERT_NE(notifications->Find(Kind::FirstCourage), nullptr);
    EXPECT_EQ(notifications->Find(Kind::FirstCourage)->seconds, c.seconds) << c.stampAgo;
  }
}

TEST_F(EconomyTest, ChangesAreSavedOnceAtTheEndOfTheFrame) {
  // Kept as a copy, because the managers are gone after the shutdown at the end while the file
  // still has to be read.
  const auto file = ProfileManager::Instance().profileFileName();
  const auto before = ProfileStore::ReadProfileFile(file);
  // Twenty-one changes in one frame. If each were saved on its own, the backup would hold the
  // state just before the last one, not the state before the frame.
  for (int i = 0; i < 20; ++i) player->AddTokens(1);
  player->AddBatteries(2);
  EXPECT_TRUE(ProfileManager::Instance().dirty());
  EXPECT_EQ(ProfileStore::ReadProfileFile(file), before) << "nothing is written during the frame";
  host.Frames(1);
  EXPECT_FALSE(ProfileManager::Instance().dirty());
  EXPECT_EQ(ProfileStore::ReadProfileFile(file).playerTokens, before.playerTokens + 20);
  // The backup is the save before: one save for the whole frame, not one per change.
  EXPECT_EQ(ProfileStore::ReadProfileFile(ProfileStore(file.parent_path()).backupFile()), before);

  // Going to the background saves at once: the system may end the game without another frame.
  player->AddTokens(5);
  // Called directly instead of being posted to the host, so no frame runs and the write must
  // happen within the call.
  ProfileManager::Instance().OnApplicationPause(true);
  EXPECT_EQ(ProfileStore::ReadProfileFile(file).playerTokens, before.playerTokens + 25);

  // So does the end of the game.
  player->AddTokens(7);
  host.Shutdown();
  EXPECT_EQ(ProfileStore::ReadProfileFile(file).playerTokens, before.playerTokens + 32);
}

TEST_F(EconomyTest, ARestoredProfileDropsThePicksAndRereadsTheCounters) {
  std::vector<PlayerManager::Change> heard;
  player->AddChangeListener([&heard](PlayerManager::Change c) { heard.push_back(c); });
  Profile other = profile();
  other.playerTokens = 31;
  other.explosionGrenadeQuantity = 500;  // more than the gear can carry
  other.empGrenadeQuantity = -4;
  ProfileManager& manager = ProfileManager::Instance();
  const Profile mine = profile();
  // The live profile is swapped for the other one just to export it as text, then put back, so
  // that the import below is what brings in the 31 tokens.
  manager.Profile() = other;
  const std::string text = manager.ToBase64Profile();
  manager.Profile() = mine;

  // Leftovers of the running session that belong to the old profile. The import must clear both,
  // or picks made for one profile would carry over to another.
  player->selectedPerks = {ProfilePerkKeys::GunDamageBoostPerkKey};
  player->wasUpdateCounters = true;
  std::string error;
  ASSERT_TRUE(manager.FromBase64Profile(text, &error)) << error;
  EXPECT_EQ(profile().playerTokens, 31u);
  // Quantities from the imported text are brought into the range the gear allows: 500 falls to the
  // stock limit and -4 rises to 0.
  EXPECT_EQ(profile().explosionGrenadeQuantity, GameData::Instance().gameObjects().ExplosionGrenades().MaxStock());
  EXPECT_EQ(profile().empGrenadeQuantity, 0);
  EXPECT_TRUE(player->selectedPerks.empty());
  EXPECT_FALSE(player->wasUpdateCounters);
  // The import announces both kinds of change once, although neither was made through the usual
  // add or spend methods.
  EXPECT_EQ(heard, (std::vector{PlayerManager::Change::Courage, PlayerManager::Change::Resources}));
}

}  // namespace
}  // namespace vexa::testing
