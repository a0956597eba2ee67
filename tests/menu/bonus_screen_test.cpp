// The bonus screen: seeded deals against the shipped catalogue and small fixtures; and through the
// real Menu scene the plates' turning, the claim, the grant (single and doubled by each video
// answer or the social link), and the prize granted once whatever the player taps.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/base_perk_game_data.h"
#include "config/bonus_game_data.h"
#include "host/application.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/random.h"
#include "menu/bonus_ads_button.h"
#include "menu/bonus_confirmation_popup_manager.h"
#include "menu/bonus_manager.h"
#include "menu/bonus_plate.h"
#include "menu/header_panel_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/popup_panel_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu/prize_popup_manager.h"
#include "menu_scene_fixture.h"
#include "profile/counter_manager.h"
#include "services/chosen_answer_video_service.h"
#include "services/desktop_notification_service.h"
#include "services/notification_manager.h"
#include "services/notifications.h"
#include "services/rewarded_videos.h"

namespace vexa::testing {
namespace {

// Tests the deal on two levels. The BonusDeal tests call the dealing functions directly with
// seeded generators and small catalogues, while BonusScreenTest boots the Menu scene with an
// expired daily counter and taps its way to the plates. There a tapped plate turns, its claim
// button opens the confirmation popup, and closing the popup grants the stored prize times
// bonusMultiplier, which a finished video or the social link raises to 2. The video service is
// installed after Boot, and a test that needs a certain answer sets it before tapping the video
// button.
BonusGameData Entry(BonusType type, uint64_t min = 1, uint64_t max = 1) {
  BonusGameData e;
  e.type = type;
  e.title = std::string(EnumName(type));
  e.minValue = min;
  e.maxValue = max;
  return e;
}

// The result points into `entries`, which must outlive it and must not grow meanwhile. Drawn lists
// are compared by these addresses, so two entries with equal contents still count as different.
std::vector<const BonusGameData*> Pointers(const std::vector<BonusGameData>& entries) {
  std::vector<const BonusGameData*> out;
  for (const BonusGameData& e : entries) out.push_back(&e);
  return out;
}

int CountOf(const std::vector<const BonusGameData*>& list, BonusType type) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [type](const BonusGameData* e) { return e->type == type; }));
}

TEST(BonusDeal, DrawListHoldsThirteenWithAtMostSixPerksAndEveryOtherEntry) {
  // The shipped shape: seven non-perk entries and six perk entries.
  std::vector<BonusGameData> entries = {Entry(BonusType::Tokens, 20, 110), Entry(BonusType::Tokens, 50, 210),
                                        Entry(BonusType::Experience, 100, 510), Entry(BonusType::Batteries, 1, 4),
                                        Entry(BonusType::FullCourage), Entry(BonusType::ExplosionGrenade),
                                        Entry(BonusType::EMPGrenade)};
  // Seven perk entries, one more than may be dealt, so that the cap of six shows: the last of them
  // has to stay out in each case.
  for (int i = 0; i < 7; ++i) entries.push_back(Entry(BonusType::Perk));
  const auto all = Pointers(entries);
  struct Case {
    std::size_t candidates;
    int perks;
  };
  // The list always has 13 places. With 0 candidates the seven ordinary entries leave six places,
  // which must be filled by repeating ordinary ones; with 2 candidates four places are left, and
  // with six perks none. Both 7 and 30 candidates meet the cap of 6.
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{7, 6}, Case{30, 6}}) {
    // A fresh generator for each case keeps a case independent of those before it.
    host::Random rng(42);
    const auto list = BonusManager::DrawList(all, c.candidates, rng);
    EXPECT_EQ(list.size(), 13u) << c.candidates << " candidates";
    EXPECT_EQ(CountOf(list, BonusType::Perk), c.perks) << c.candidates << " candidates";
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_NE(std::find(list.begin(), list.end(), all[i]), list.end()) << "entry " << i << " is always dealt";
    }
    // The first perk entries in catalogue order are the ones that go in.
    for (int p = 0; p < 7; ++p) {
      // The perk entries start at index 7, after the ordinary ones. With 2 candidates only all[7]
      // and all[8] may be found.
      const bool in = std::find(list.begin(), list.end(), all[7 + p]) != list.end();
      EXPECT_EQ(in, p < c.perks) << "perk entry " << p << " with " << c.candidates << " candidates";
    }
  }
  // Seeded: the same seed deals the same list, another seed another order.
  host::Random a(7), b(7), c(8);
  // Two generators of one seed are compared, not one used twice, since a deal moves its generator
  // on. That seeds 7 and 8 differ holds for this pair; two seeds may in principle deal alike.
  const auto first = BonusManager::DrawList(all, 3, a);
  EXPECT_EQ(first, BonusManager::DrawList(all, 3, b));
  EXPECT_NE(first, BonusManager::DrawList(all, 3, c));
}

TEST(BonusDeal, ACatalogueWithoutOrdinaryEntriesDealsOnlyItsPerksAndAnEmptyOneNothing) {
  std::vector<BonusGameData> perks = {Entry(BonusType::Perk), Entry(BonusType::Perk)};
  host::Random rng(1);
  // With no ordinary entry there is nothing to fill up with, so five candidates still give only
  // the two perks that exist. The deal has to end short of 13 and not keep looking for a filler.
  const auto list = BonusManager::DrawList(Pointers(perks), 5, rng);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(BonusManager::DrawList(Pointers(perks), 0, rng).empty());
  EXPECT_TRUE(BonusManager::DrawList({}, 5, rng).empty());
}

TEST(BonusDeal, PerkCandidatesAreThePerksThatPassTheirDraw) {
  BasePerkGameData always, never, sometimes;
  always.bonusProbability = 100;  // every draw from 0 to 99 passes
  never.bonusProbability = -1;    // none does
  sometimes.bonusProbability = 49;
  // One generator runs through all the rounds; seeding it inside the loop would repeat the same
  // draws 400 times.
  host::Random rnd(3);
  int passed = 0;
  for (int round = 0; round < 400; ++round) {
    const auto c = BonusManager::PerkCandidates({&always, &never, &sometimes}, rnd);
    ASSERT_FALSE(c.empty());
    // The candidates keep the order of the input, so the perk that passes each draw stays in
    // front.
    EXPECT_EQ(c.front(), &always);
    EXPECT_EQ(std::count(c.begin(), c.end(), &never), 0);
    passed += static_cast<int>(std::count(c.begin(), c.end(), &sometimes));
  }
  // At one half, 400 draws have a standard deviation of 10, so the tolerance of 50 is five
  // deviations wide. The fixed seed makes the count repeatable.
  EXPECT_NEAR(passed, 200, 50) << "a probability of 49 passes half the draws (0..49 of 0..99)";
}

TEST(BonusDeal, PrizeAmountsFollowTheRangeAndAreDrawnOnce) {
  struct Case {
    uint64_t min, max, low, high, step;
  };
  // The upper bound is exclusive: 1 to 5 yields 1 to 4, and 100 to 500 yields multiples of ten up
  // to 490. An empty range such as 3 to 3 gives its minimum, and 0 to 1 gives only 0, an amount
  // that must not be mistaken for one not drawn yet.
  for (const Case c : {Case{100, 500, 100, 490, 10}, Case{1, 5, 1, 4, 1}, Case{3, 3, 3, 3, 1}, Case{0, 1, 0, 0, 1}}) {
    std::map<uint64_t, int> seen;
    host::Random rng(11);
    // The widest case has 40 possible amounts, 100 to 490 in tens, so 600 draws give about 15 each
    // and both ends turn up.
    for (int i = 0; i < 600; ++i) {
      // Each prize gets a generator forked from the seeded one, so the amounts vary while the run
      // stays repeatable.
      BonusInfoDTO prize = Entry(BonusType::Tokens, c.min, c.max).CreateBonusDTO(rng.Fork());
      const uint64_t v = prize.Value();
      EXPECT_EQ(prize.Value(), v) << "a second read keeps the amount, zero included";
      EXPECT_EQ(v % c.step, 0u);
      ++seen[v];
    }
    // The map is sorted by amount, so its first and last keys are the lowest and the highest prize
    // seen.
    EXPECT_EQ(seen.begin()->first, c.low) << c.min << ".." << c.max;
    EXPECT_EQ(seen.rbegin()->first, c.high) << c.min << ".." << c.max;
  }
}

class BonusScreenTest : public MenuSceneTest {
 protected:
  BonusManager& bonus() { return BonusManager::Instance(); }
  BonusConfirmationPopupManager& popup() { return BonusConfirmationPopupManager::Instance(); }
  HeaderPanelManager& header() { return HeaderPanelManager::Instance(); }

  // Boots with an empty daily counter (ready), answers the counters and opens the daily bonus.
  void OpenDaily(const std::function<void(Profile&)>& setup = {}) {
    // Taken from the options because the counter has to be worked out before Boot runs the setup.
    const uint64_t now = static_cast<uint64_t>(Options().startUnixSeconds);
    Boot([setup, now](Profile& p) {
      p.playerStage = 12;
      p.playerTokens = 1000;
      // The counter holds the moment it was started. A start dailyCounterMax + 10 seconds back
      // means that the countdown ran out ten seconds before the boot.
      p.counters["dailyCounter"] = now - CounterManager::dailyCounterMax - 10;  // ready
      if (setup) setup(p);
    });
    // The fixture keeps its own share of the service, so a test can change the answer or read the
    // requests after handing it over.
    videos = std::make_shared<ChosenAnswerVideoService>();
    RewardedVideos::Instance().SetService(videos);
    Tap(MainMenuManager::Instance().survButton);
    // The backend's answer has to come before the tap on the bonus button, which becomes usable
    // only once the counters are synchronised.
    backend().Answer();
    host.Seconds(1.2);
    ASSERT_TRUE(PreGameUpdateManager::Instance().dayBonusButton->interactable());
    Tap(PreGameUpdateManager::Instance().dayBonusButton);
    host.Seconds(1.0);  // the question signs appear one by one
    ASSERT_TRUE(Shown(bonus().currentPanel));
  }

  BonusPlate& Plate(std::size_t i) { return *bonus().bonusPlates.at(i); }
  void TapPlate(std::size_t i) {
    Tap(Plate(i).bonusButton);
    // Lets the turn play out, so that the claim button is there for the next tap.
    host.Frames(20);
  }
  // The first plate whose prize is of `type`, turned over and claimed.
  BonusInfoDTO ClaimFirst(BonusType type) {
    // The prizes are dealt before any plate is turned, so the wanted type can be found while the
    // plates are still face down.
    for (std::size_t i = 0; i < bonus().bonusPlates.size(); ++i) {
      if (Plate(i).bonusInfoDTO.type != type) continue;
      TapPlate(i);
      Tap(Plate(i).claimButton);
      host.Frames(2);
      // Returned by value, so the test keeps the claimed prize even after the screen has dealt new
      // ones.
      return Plate(i).bonusInfoDTO;
    }
    ADD_FAILURE() << "no plate of that type";
    // Only satisfies the return type; the failure has been recorded already.
    return BonusInfoDTO(host::Random());
  }
  host::Button* VideoButton() {
    return popup().currentPanel->GetComponentInChildren<BonusAdsButton>(true)->gameObject().GetComponent<host::Button>();
  }

  std::shared_ptr<ChosenAnswerVideoService> videos;
};

TEST_F(BonusScreenTest, ThreePlatesTurnThenTheRestShowGreyedAndFurtherTapsDoNothing) {
  OpenDaily();
  ASSERT_EQ(bonus().bonusPlates.size(), 12u);
  // The footer counts the turns left, not those used, so it goes from 3/3 down to 0/3.
  EXPECT_EQ(Plain(bonus().footerText), "3/3");
  for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(Shown(Plate(i).bonusQuestionSign)) << "plate " << i;
  TapPlate(0);
  EXPECT_TRUE(Plate(0).opened);
  EXPECT_FALSE(Plate(0).bonusButton->gameObject().activeSelf()) << "the face-down side is gone after the turn";
  EXPECT_TRUE(Plate(0).claimButton->gameObject().activeInHierarchy());
  EXPECT_EQ(Plain(bonus().footerText), "2/3");
  TapPlate(1);
  TapPlate(2);
  EXPECT_EQ(Plain(bonus().footerText), "0/3");
  // A fourth tap comes after the turns are used up: the plate must stay unopened and the count of
  // opened plates must stay at 3.
  TapPlate(3);
  EXPECT_FALSE(Plate(3).opened);
  EXPECT_EQ(bonus().openedPlates, 3);
  // The plates not picked show their prize greyed, on a new line, without their sign.
  EXPECT_EQ(Plate(3).bonusName->material(), bonus().desaturateMaterial);
  EXPECT_EQ(Plain(Plate(3).bonusName), "\n" + BonusPlate::NameText(Plate(3).bonusInfoDTO));
  EXPECT_FALSE(Shown(Plate(3).bonusQuestionSign));
  EXPECT_FALSE(Plate(3).claimButton->gameObject().activeSelf());
}

TEST_F(BonusScreenTest, TurningAPlateEarlyLeavesTheUnrevealedSignsHidden) {
  const uint64_t now = static_cast<uint64_t>(Options().startUnixSeconds);
  // Boots by hand because OpenDaily waits until the signs are out, and this test has to tap before
  // that.
  Boot([now](Profile& p) {
    p.playerStage = 12;
    p.counters["dailyCounter"] = now - CounterManager::dailyCounterMax - 10;
  });
  Tap(MainMenuManager::Instance().survButton);
  backend().Answer();
  host.Seconds(1.2);
  Tap(PreGameUpdateManager::Instance().dayBonusButton);  // the reveals start this frame
  Tap(Plate(0).bonusButton);
  host.Frames(30);
  int hidden = 0;
  // Starts at 1 because plate 0 is the one turned. Some signs may have appeared before the tap, so
  // the check asks for at least one hidden sign and not for all eleven.
  for (std::size_t i = 1; i < 12; ++i) hidden += Shown(Plate(i).bonusQuestionSign) ? 0 : 1;
  EXPECT_GT(hidden, 0);
}

TEST_F(BonusScreenTest, EveryPlateShowsItsStoredPrizeAndThePerksComeFromTheCandidates) {
  OpenDaily();
  for (std::size_t i = 0; i < 12; ++i) {
    BonusInfoDTO& prize = Plate(i).bonusInfoDTO;
    const std::string shown = Plain(Plate(i).bonusName);
    // Full courage has no amount to show, so its text is fixed; the other types show the stored
    // value.
    if (prize.type == BonusType::FullCourage) {
      EXPECT_EQ(shown, "+ Full");
    } else {
      EXPECT_EQ(shown, "+" + std::to_string(prize.Value()));
    }
    if (prize.type == BonusType::Perk) {
      // perkKey is read for perk prizes only, and it must lead to a catalogue perk with the same
      // title as the plate's prize.
      const BasePerkGameData* perk = GameData::Instance().perks().GetPerkByKey(static_cast<ProfilePerkKeys>(prize.perkKey));
      ASSERT_NE(perk, nullptr);
      EXPECT_EQ(prize.title, perk->title);
      // OpenDaily boots at stage 12, so a perk that starts at a later stage must not have been
      // dealt.
      EXPECT_LE(perk->minStage, 12);
    }
  }
}

TEST_F(BonusScreenTest, AClaimGrantsOnceRestartsTheCountdownAndCountsTheHeaderUp) {
  OpenDaily();
  const BonusInfoDTO claimed = ClaimFirst(BonusType::Tokens);
  ASSERT_TRUE(popup().IsOpen());
  // Value() is called on a non-const copy, which keeps the amount of the claimed prize.
  BonusInfoDTO copy = claimed;
  EXPECT_EQ(Plain(popup().bonusValueText), "+" + std::to_string(copy.Value()) + " Tokens");
  Tap(popup().thanksButton);
  popup().ClosePanel();  // a second way out changes nothing
  // Calls the grant directly once more. The first close has used up the claim, so the tokens must
  // rise by one prize in total.
  bonus().PopupDidClose(copy);
  EXPECT_EQ(profile().playerTokens, 1000 + copy.Value());
  EXPECT_FALSE(Shown(bonus().currentPanel));
  EXPECT_TRUE(Shown(PreGameUpdateManager::Instance().currentPanel));
  EXPECT_TRUE(Shown(PrizePopupManager::Instance().currentPanel));
  EXPECT_EQ(CounterManager::Instance().DailyCounter(), CounterManager::dailyCounterMax);
  // The pre-game screen queues the statistics when it opens.
  ASSERT_FALSE(profile().statisticsQueue.empty());
  // The statistics count one bonus as well, although the popup was closed in three ways.
  EXPECT_EQ(profile().statisticsQueue.back().generalStats.generalGeneralStats.dailyBonusesAcquired, 1);
  ASSERT_EQ(Events("24h_bonus_claim").size(), 1u);
  EXPECT_EQ(std::get<int64_t>(Events("24h_bonus_claim")[0].at("bonus_quantity")), static_cast<int64_t>(copy.Value()));
  EXPECT_TRUE(Events("24h_bonus_2x_amount").empty());
  // The header starts from the amount before the prize and counts up to the new total.
  EXPECT_EQ(Plain(header().tokensText), HeaderPanelManager::GetFormattingString(1000));
  host.Seconds(4);
  EXPECT_EQ(Plain(header().tokensText), HeaderPanelManager::GetFormattingString(1000 + copy.Value()));
  EXPECT_FALSE(Shown(PrizePopupManager::Instance().currentPanel));
}

TEST_F(BonusScreenTest, EachVideoAnswerGrantsTheBonusDoubledOnlyWhenFinished) {
  struct Case {
    ShowResult answer;
    uint64_t multiplier;
  };
  OpenDaily();
  for (const Case c : {Case{ShowResult::Finished, 2}, Case{ShowResult::Skipped, 1}, Case{ShowResult::Failed, 1}}) {
    // The screen deals anew on every opening.
    bonus().OpenMenu();
    host.Seconds(1.0);
    // Cleared on each round, so the event count below belongs to this answer alone. The tokens are
    // not reset, hence the `before` amount.
    events.clear();
    const uint64_t before = profile().playerTokens;
    // Has to be set before the video button is tapped, because the service answers with it.
    videos->answer = c.answer;
    BonusInfoDTO claimed = ClaimFirst(BonusType::Tokens);
    Tap(VideoButton());
    host.Frames(3);
    EXPECT_FALSE(popup().IsOpen());
    // A skipped or failed video still pays the plain prize: 80 tokens become 160 after Finished
    // and stay 80 otherwise.
    EXPECT_EQ(profile().playerTokens, before + claimed.Value() * c.multiplier) << static_cast<int>(c.answer);
    EXPECT_EQ(Events("24h_bonus_2x_amount").size(), c.multiplier == 2 ? 1u : 0u);
    // The multiplier must fall back to 1 after the grant, or the next bonus would be doubled
    // without a video.
    EXPECT_EQ(bonus().bonusMultiplier, 1);
    host.Seconds(4);  // the prize popup plays out
  }
  EXPECT_EQ(videos->requests().size(), 3u);
  EXPECT_EQ(videos->requests().front(), "rewardedVideo");
}

TEST_F(BonusScreenTest, WithNoVideoTheErrorShowsAndThePopupStaysOpen) {
  OpenDaily();
  // The service now has no video to offer. That must not count as a failed one, which would close
  // the popup and pay the single prize.
  videos->ready = false;
  ClaimFirst(BonusType::Tokens);
  Tap(VideoButton());
  EXPECT_TRUE(InfoPopupPanelManager::Instance().IsShown());
  EXPECT_EQ(Plain(InfoPopupPanelManager::Instance().contentText), " Ads are not available at the moment");
  EXPECT_TRUE(popup().IsOpen());
  EXPECT_EQ(profile().playerTokens, 1000u);
}

TEST_F(BonusScreenTest, AVideoThatNeverAnswersFailsInTimeAndALateAnswerGrantsNothingMore) {
  OpenDaily();
  BonusInfoDTO claimed = ClaimFirst(BonusType::Tokens);
  // No answer was chosen in this test, so the request stays open until the time limit or the
  // explicit Answer below.
  Tap(VideoButton());
  ASSERT_TRUE(videos->HasRequest());
  // Touches are blocked while the video runs: Thanks does nothing.
  Tap(popup().thanksButton);
  EXPECT_TRUE(popup().IsOpen());
  // One second past the limit, the wait ends like a failed video: the popup closes and the single
  // prize is granted.
  host.Seconds(RewardedVideos::Instance().timeLimit + 1);
  EXPECT_FALSE(popup().IsOpen());
  EXPECT_EQ(profile().playerTokens, 1000 + claimed.Value());
  // The late Finished finds the prize already paid, so it must neither double it nor report a
  // second claim.
  videos->Answer(ShowResult::Finished);
  host.Frames(3);
  EXPECT_EQ(profile().playerTokens, 1000 + claimed.Value());
  EXPECT_EQ(Events("24h_bonus_claim").size(), 1u);
}

TEST_F(BonusScreenTest, TheSocialLinkDoublesOnceAndThenDisappears) {
  OpenDaily();
  BonusInfoDTO claimed = ClaimFirst(BonusType::Experience);
  // Read with the popup open. The prize is granted when it closes, so this is still the amount
  // before it.
  const uint64_t exp = profile().playerExperience;
  ASSERT_TRUE(popup().twitterButton->gameObject().activeSelf());
  Tap(popup().twitterButton);
  EXPECT_EQ(host.application().openedUrls(), std::vector<std::string>{popup().socialLinkURL});
  EXPECT_TRUE(profile().twitterLinkWasClick);
  EXPECT_EQ(profile().playerExperience, exp + 2 * claimed.Value());
  EXPECT_EQ(Events("twitter_open").size(), 1u);
  // Opens the popup again for the same prize: the click stored in the profile has to hide the
  // button this time.
  popup().OpenPanelWithBonus(claimed);
  EXPECT_FALSE(popup().twitterButton->gameObject().activeSelf());
  // An address that is not https is never offered.
  EXPECT_FALSE(BonusConfirmationPopupManager::IsSafeSocialLink("http://vexa.example/"));
  // The https prefix alone is not enough; an address with a space in it is refused too.
  EXPECT_FALSE(BonusConfirmationPopupManager::IsSafeSocialLink("https://a b"));
  EXPECT_FALSE(BonusConfirmationPopupManager::IsSafeSocialLink("javascript:alert(1)"));
}

TEST_F(BonusScreenTest, DoublingGrantsTwoGrenadesOrTwoPerkUnitsAndAFullCourage) {
  OpenDaily([](Profile& p) {
    p.playerCourage = 0;
    p.empGrenadeQuantity = 0;
  });
  videos->answer = ShowResult::Finished;
  BonusInfoDTO courage = ClaimFirst(BonusType::FullCourage);
  EXPECT_EQ(Plain(popup().bonusValueText), "+ " + courage.title);
  Tap(VideoButton());
  host.Frames(3);
  // Twice a full refill is still the maximum, while the claim event reports the doubled quantity
  // of 2.
  EXPECT_EQ(profile().playerCourage, GameData::Instance().gameObjects().Player().MaxCourage());
  EXPECT_EQ(std::get<int64_t>(Events("24h_bonus_claim").back().at("bonus_quantity")), 2);

  // The same grant path for the other unit prizes, straight through the popup's close.
  const int perksBefore = profile().perks[0];
  for (BonusType type : {BonusType::EMPGrenade, BonusType::Perk}) {
    // The earlier close used up the claim, so Reinit has to make the screen ready for another
    // grant. The multiplier is set again in each round because a grant puts it back to 1.
    bonus().Reinit();
    BonusInfoDTO prize = Entry(type).CreateBonusDTO(host::Random(5));
    // Points the perk prize at slot 0, the one compared below. Entry's default range of 1 to 1
    // gives one unit, so doubling must add exactly 2.
    prize.perkKey = 0;
    bonus().bonusMultiplier = 2;
    bonus().PopupDidClose(prize);
  }
  EXPECT_EQ(profile().empGrenadeQuantity, 2);
  EXPECT_EQ(profile().perks[0], perksBefore + 2);
}

// Finds a reminder by its title and gives null if none is scheduled. The pointer leads into the
// service's own list, so read it before the schedule changes.
const LocalNotification* Scheduled(const DesktopNotificationService& local, const std::string& title) {
  for (const auto& [id, n] : local.scheduled()) {
    if (n.title == title) return &n;
  }
  return nullptr;
}

TEST_F(BonusScreenTest, PausingWithoutCourageSchedulesTheRefillReminderAndADailyClaimTheBonusOnes) {
  auto local = std::make_shared<DesktopNotificationService>();
  OpenDaily([](Profile& p) { p.playerCourage = 0; });
  Notifications::Instance().SetService(std::make_shared<NotificationManager>(local));
  host.Seconds(1.1);
  const int64_t now = host.clock().NowUnixSeconds();
  CounterManager& counters = CounterManager::Instance();
  host.application().PostPause(true);
  host.Frames(1);
  const LocalNotification* restored = Scheduled(*local, "Courage is restored");
  const LocalNotification* full = Scheduled(*local, "Courage is at max!");
  ASSERT_NE(restored, nullptr);
  ASSERT_NE(full, nullptr);
  // The first unit comes back when the running courage countdown ends. One second of tolerance
  // covers a tick between reading the clock and scheduling.
  EXPECT_NEAR(static_cast<double>(restored->fireTimeUnix), static_cast<double>(now + counters.LifesCounter()), 1.0);
  // After the first unit, MaxCourage - 1 are still missing, at 1799 seconds each: with a maximum
  // of 5, the second reminder comes 4 * 1799 = 7196 seconds after the first.
  EXPECT_EQ(full->fireTimeUnix - restored->fireTimeUnix,
            static_cast<int64_t>(GameData::Instance().gameObjects().Player().MaxCourage() - 1) * 1799);
  host.application().PostPause(false);
  host.application().PostFocus(true);
  host.Frames(1);
  EXPECT_TRUE(local->scheduled().empty()) << "back in front: the courage reminders go";

  ClaimFirst(BonusType::Tokens);
  Tap(popup().thanksButton);
  const LocalNotification* daily = Scheduled(*local, "Your daily bonus is ready!");
  ASSERT_NE(daily, nullptr);
  // The claim has just restarted the daily countdown, so the reminder is due when the new one runs
  // out.
  EXPECT_EQ(daily->fireTimeUnix, host.clock().NowUnixSeconds() + counters.DailyCounter());
  EXPECT_NE(Scheduled(*local, "HID-Implanted are attacking!"), nullptr);
}

}  // namespace
}  // namespace vexa::testing
