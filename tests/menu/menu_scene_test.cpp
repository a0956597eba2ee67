// The Menu scene through its widgets: the main menu, the way to the pre-game screen and back, the
// header's numbers, courage countdown and mining, and starting a stage.
#include <string>

#include "host/slider.h"
#include "menu/attention_controller.h"
#include "menu/header_panel_manager.h"
#include "host/input_field.h"
#include "menu/main_menu_manager.h"
#include "menu/name_input_manager.h"
#include "menu/menu_sounds.h"
#include "menu/popup_panel_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu_scene_fixture.h"
#include "profile/profile_serializer.h"
#include "host/files.h"
#include "profile/counter_manager.h"

namespace vexa::testing {
namespace {

// Drives the booted Menu scene through taps and compares what the widgets show with what the
// profile holds. Scene tests shape a profile in Boot, open a screen from the main menu, then read
// texts, visibility, sounds and recorded events. Time has two parts: advancing the manual clock
// moves the counters' time, and running frames afterwards lets the screens react to it. Courage
// refills and mining begin only after the held backend reads are answered, so tests of them call
// Answer before the clock jump they measure. The two plain TESTs check static formatting and name
// rules without a scene.
int MaxCourage() { return GameData::Instance().gameObjects().Player().MaxCourage(); }

TEST(HeaderFormat, CompactNumbers) {
  struct Case {
    uint64_t value;
    const char* shown;
  };
  // 999999 is the last amount written in full, as "999 999"; from 1000000 up the text stays at
  // "999 999+", which keeps its width bounded even for UINT64_MAX.
  for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1234, "1 234"}, Case{999999, "999 999"},
                        Case{1000000, "999 999+"}, Case{2000000, "999 999+"}, Case{UINT64_MAX, "999 999+"}}) {
    EXPECT_EQ(HeaderPanelManager::GetFormattingString(c.value), c.shown) << c.value;
  }
}

TEST_F(MenuSceneTest, TheMenuOpensOnTheMainMenuWithEveryButtonEnabled) {
  Boot([](Profile& p) { p.playerName = "<b>Ann"; });
  MainMenuManager& menu = MainMenuManager::Instance();
  EXPECT_TRUE(Shown(menu.currentPanel));
  EXPECT_FALSE(Shown(PreGameUpdateManager::Instance().currentPanel));
  EXPECT_FALSE(Shown(HeaderPanelManager::Instance().currentPanel));
  // A name is shown as written: its "<" opens no markup.
  EXPECT_EQ(Plain(menu.nameText), "Hi, <b>Ann!");
  // Searching with rfind from position 0 can match only at the start, so a result of 0 means the
  // label begins with the prefix, whatever build text follows it.
  EXPECT_EQ(menu_ui::FirstText(menu.buildVersionLabel.get())->text().rfind("Build: ", 0), 0u);
  EXPECT_TRUE(menu.storyButton->interactable());
  EXPECT_TRUE(menu.survButton->interactable());
  EXPECT_TRUE(menu.creditsButton->interactable());
  EXPECT_TRUE(menu.logoButton->interactable());
  EXPECT_TRUE(menu_ui::ButtonOf(menu.settingsButton.get())->interactable());
  EXPECT_TRUE(menu_ui::ButtonOf(menu.profileStatsButton.get())->interactable());
}

TEST(NameRule, KeepsWordCharactersUpToFifteen) {
  struct Case {
    const char* typed;
    const char* kept;
    bool confirm;
  };
  // A removed bad character turns confirm off even when the rest is a good name: "Ann-" keeps
  // "Ann" but gives false. Cutting for length alone does not: sixteen letters become fifteen and
  // still give true. In the last case the "!" goes first and the cut follows, leaving "x" plus
  // fourteen letters. The two-byte "ö" counts as a word character; its escape ends correctly only
  // because the "r" after it is no hex digit.
  for (const Case& c : {Case{"", "", false}, Case{"Ann", "Ann", true}, Case{"Ann-", "Ann", false},
                        Case{"Ann ", "Ann", false}, Case{"a_1", "a_1", true}, Case{"abcdefghijklmnop", "abcdefghijklmno", true},
                        Case{"J\xc3\xb6rg", "J\xc3\xb6rg", true}, Case{"J\xc3\xb6rg<", "J\xc3\xb6rg", false},
                        // A paste is cleaned as a whole, wherever its bad characters are.
                        Case{"a-b c", "abc", false}, Case{"x!abcdefghijklmnopqrstuvwxyz0123456789", "xabcdefghijklmn", false}}) {
    const auto check = NameInputManager::CheckName(c.typed, NameInputManager::maxNameLength);
    EXPECT_EQ(check.text, c.kept) << c.typed;
    EXPECT_EQ(check.confirmVisible, c.confirm) << c.typed;
  }
}

TEST_F(MenuSceneTest, ANewPlayerEntersANameAndMeetsTheMainMenu) {
  // A profile without a name is what sends the menu to the name panel instead of the main menu, so
  // the name set by Boot is removed here.
  Boot([](Profile& p) { p.playerName.reset(); });
  NameInputManager& names = NameInputManager::Instance();
  MainMenuManager& menu = MainMenuManager::Instance();
  EXPECT_FALSE(Shown(menu.currentPanel));
  ASSERT_TRUE(Shown(names.currentPanel));
  EXPECT_FALSE(Shown(names.enlistButton)) << "hidden while the name is empty";
  // The field takes the typing at once and shows where it goes.
  ASSERT_TRUE(names.inputField->isFocused());
  host::Text& typed = *names.inputField->textComponent();
  // The caret is drawn as a glyph at the end of the last text run, and counts as lit only while
  // its alpha is above zero. The emptiness checks must come first, since back() on an empty vector
  // is undefined.
  auto caretLit = [&typed] {
    const std::vector<host::TextLine> lines = typed.lines();
    if (lines.empty() || lines.back().runs.empty()) return false;
    const host::TextRun& last = lines.back().runs.back();
    return last.text.ends_with(host::Text::kCaretGlyph) && last.style.color.a > 0.0f;
  };
  EXPECT_TRUE(caretLit());

  names.inputField->TypeText("Ann-");
  host.Frames(1);
  EXPECT_EQ(names.inputField->text(), "Ann") << "a non-word character disappears at once";
  // CheckName gives false for "Ann-", yet the button is visible here: writing the cleaned "Ann"
  // back is a change of its own, and that second check passes.
  EXPECT_TRUE(Shown(names.enlistButton));
  EXPECT_TRUE(caretLit());
  // The caret glyph appears in lines() but not in plainText(), so the name compares equal while
  // the caret is lit.
  EXPECT_EQ(typed.plainText(), "Ann");

  Tap(menu_ui::ButtonOf(names.enlistButton.get()));
  EXPECT_FALSE(Shown(names.currentPanel));
  EXPECT_TRUE(Shown(menu.currentPanel));
  EXPECT_EQ(Plain(menu.nameText), "Hi, Ann!");
  EXPECT_EQ(profile().playerName, "Ann");
  EXPECT_FALSE(profile().userCreated) << "no backend here: the user is created on a later request";
}

TEST_F(MenuSceneTest, APastedNameIsCleanedInOneChangeAndReturnEnlistsIt) {
  Boot([](Profile& p) { p.playerName.reset(); });
  NameInputManager& names = NameInputManager::Instance();
  host::InputField& field = *names.inputField;
  int changes = 0;
  field.onValueChanged.AddListener(names, [&changes](const std::string&) { ++changes; });
  // Return on an empty name does nothing.
  field.Submit();
  EXPECT_TRUE(Shown(names.currentPanel));
  field.ActivateInputField();

  // The paste has 42 characters; dropping the "-" leaves 41, and the cut to fifteen keeps the "A"
  // and fourteen of the "b"s.
  field.TypeText("A-" + std::string(40, 'b'));
  host.Frames(1);
  EXPECT_EQ(field.text(), "A" + std::string(14, 'b'));
  // A third change would mean the cleaned text was cleaned again. The rule has to leave its own
  // output unchanged, or the field and its listener would keep triggering each other.
  EXPECT_EQ(changes, 2) << "the paste, then the cleaned name";
  EXPECT_FALSE(host.Logged("keep changing the text", host::LogLevel::Error));
  EXPECT_TRUE(Shown(names.enlistButton));

  field.TypeText("\n");
  EXPECT_FALSE(Shown(names.currentPanel)) << "Return acts as Enlist";
  EXPECT_TRUE(Shown(MainMenuManager::Instance().currentPanel));
  EXPECT_EQ(profile().playerName, "A" + std::string(14, 'b'));
}

TEST_F(MenuSceneTest, TheBackKeyOnTheMainMenuAsksBeforeQuitting) {
  Boot();
  ASSERT_TRUE(Shown(MainMenuManager::Instance().currentPanel));
  PopupPanelManager& popup = PopupPanelManager::Instance();
  // The press is only input; a frame has to run before the menu reacts to it.
  auto backKey = [this] {
    host.input().PressBackKey();
    host.Frames(1);
  };
  backKey();
  ASSERT_TRUE(Shown(popup.currentPanel));
  EXPECT_EQ(Plain(popup.titleText), "Quit VEXA?");
  backKey();
  EXPECT_FALSE(Shown(popup.currentPanel)) << "back again stays in the game";
  backKey();
  Tap(popup.noButton);
  EXPECT_FALSE(Shown(popup.currentPanel));
  EXPECT_TRUE(Shown(MainMenuManager::Instance().currentPanel));
  EXPECT_FALSE(host.isShutDown());

  profile().playerTokens = 77;  // changed in memory only
  backKey();
  Tap(popup.yesButton);
  EXPECT_TRUE(host.isShutDown());
  // The file is read back from disk instead of asking profile(), because the value in memory would
  // be 77 even if nothing had been saved.
  const auto bytes = host::ReadFile(host.application().persistentDataPath() / "profile.vexa");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(ProfileSerializer::Deserialize(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()))
                .playerTokens,
            77u)
      << "quitting saves the profile";
}

class ModeButtonTest : public MenuSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ModeButtonTest, SetsTheModeOpensThePreGameScreenAndBackReturns) {
  const bool story = GetParam();
  // The profile starts in the opposite mode, so the check after the tap fails if the button leaves
  // the mode alone. Stage 3 matters for Story, which at stage one starts the level without showing
  // the pre-game screen.
  Boot([story](Profile& p) {
    p.playerStage = 3;
    p.gameMode = story ? GameMode::Survival : GameMode::Story;
  });
  MainMenuManager& menu = MainMenuManager::Instance();
  PreGameUpdateManager& preGame = PreGameUpdateManager::Instance();
  Tap(story ? menu.storyButton : menu.survButton);
  EXPECT_EQ(profile().gameMode, story ? GameMode::Story : GameMode::Survival);
  EXPECT_TRUE(Shown(preGame.currentPanel));
  EXPECT_FALSE(Shown(menu.currentPanel));
  EXPECT_TRUE(Shown(HeaderPanelManager::Instance().currentPanel));
  EXPECT_EQ(Plain(preGame.playerStageText), "STAGE 3");
  EXPECT_EQ(Plain(preGame.panelTitle), GameData::Instance().upgrades().GetUpgradeTitleByKey(UpgradeTypeKey::PlayerWeaponsKey));
  EXPECT_TRUE(Shown(preGame.upgradeTypesPanel));
  EXPECT_EQ(activeScene(), kMenu);

  Tap(menu_ui::ButtonOf(preGame.backButton.get()));
  EXPECT_TRUE(Shown(menu.currentPanel));
  EXPECT_FALSE(Shown(preGame.currentPanel));
  EXPECT_FALSE(Shown(HeaderPanelManager::Instance().currentPanel));
}

// The parameter is true for Story, and the generator turns it into a readable suffix; such
// suffixes must be unique and hold only characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(StoryAndSurvival, ModeButtonTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Story" : "Survival"; });

// This path skips the pre-game screen, and with it the refusal that the Play button gives at zero
// courage: the stage starts even though the profile has none.
TEST_F(MenuSceneTest, StoryAtStageOneStartsTheFirstStageAtOnce) {
  Boot([](Profile& p) { p.playerCourage = 0; });
  Tap(MainMenuManager::Instance().storyButton);
  host.Frames(2);
  EXPECT_EQ(activeScene(), kLevel);
  // Starting without courage leaves the cap, never a negative count.
  EXPECT_EQ(profile().playerCourage, MaxCourage());
  EXPECT_EQ(Events("stage_launch").size(), 1u);
}

TEST_F(MenuSceneTest, TheHeaderShowsCompactAmountsLevelAndTheCourageCountdown) {
  Boot([](Profile& p) {
    p.playerStage = 2;
    p.playerExperience = 1234;
    p.totalPlayerExperience = 5000;
    p.playerTokens = 2000000;
    p.playerBatteries = 0;
    p.playerCourage = 3;
  });
  Tap(MainMenuManager::Instance().survButton);
  HeaderPanelManager& header = HeaderPanelManager::Instance();
  EXPECT_EQ(Plain(header.expirienceText), "1 234");
  EXPECT_EQ(Plain(header.tokensText), "999 999+");
  EXPECT_EQ(Plain(header.batteriesText), "0");
  EXPECT_EQ(Plain(header.couragesText), "3/" + std::to_string(MaxCourage()));
  EXPECT_EQ(Plain(header.levelText), std::to_string(profile().playerLevel));
  // The bar follows totalPlayerExperience, 5000 here, while the number beside it shows
  // playerExperience, 1234. Different values make a mix-up of the two visible.
  const float fraction = GameData::Instance().gameObjects().Player().GetPercentLevelForTotalExp(5000);
  EXPECT_FLOAT_EQ(header.levelSlider->value(), fraction);

  // Before the backend has answered: no countdown that could jump, no refill.
  ASSERT_FALSE(backend().reads.empty()) << "the pre-game screen asks for the counters";
  host.manualClock().Advance(4000);
  host.Frames(70);
  EXPECT_EQ(Plain(header.timeText), "--:--");
  EXPECT_EQ(profile().playerCourage, 3);

  backend().Answer();
  host.Frames(70);
  EXPECT_EQ(Plain(header.timeText), "29:59") << "a fresh courage counter";
  // Exactly one refill period passes after the answer, so courage goes from 3 to 4. The 4000
  // seconds that passed before the answer must not add to it.
  host.manualClock().Advance(CounterManager::lifesCounterMax);
  host.Frames(70);
  EXPECT_EQ(profile().playerCourage, 4);
  EXPECT_EQ(Plain(header.couragesText), "4/" + std::to_string(MaxCourage()));
}

TEST_F(MenuSceneTest, CourageAtTheCapHidesTheCountdown) {
  Boot([](Profile& p) { p.playerStage = 2; });
  Tap(MainMenuManager::Instance().survButton);
  backend().Answer();
  host.Frames(70);
  EXPECT_FALSE(HeaderPanelManager::Instance().timeText->gameObject().activeSelf());
  // A stopped counter has its own marker value, so code reading LifesCounter() must test for it
  // before treating the result as seconds.
  EXPECT_EQ(CounterManager::Instance().LifesCounter(), CounterManager::counterStopped);
}

TEST_F(MenuSceneTest, TokensMinedWhileTheMenuIsOpenGrowIntoTheHeader) {
  const int miningStage = 8;
  Boot([miningStage](Profile& p) {
    p.playerStage = miningStage;
    p.playerTokens = 100;
  });
  // The stage is a literal while the threshold comes from game data. If the data moves mining past
  // stage 8, this stops the test with a clear cause. It has to follow Boot, which creates
  // GameData.
  ASSERT_GE(miningStage, GameData::Instance().gameObjects().MiningEquipment().availableFromStage);
  Tap(MainMenuManager::Instance().survButton);
  backend().Answer();
  host.Frames(5);
  EXPECT_EQ(profile().playerTokens, 100u) << "mining starts now, nothing was mined before";

  const int period = CounterManager::Instance().CoinsCounterMax();
  host.manualClock().Advance(3 * period);
  host.Frames(2);
  const uint64_t mined = profile().playerTokens - 100;
  // Each full period yields one token until the wallet is full: three periods give 3, or 2 if the
  // wallet held only 2.
  EXPECT_EQ(mined, static_cast<uint64_t>(std::min(3, CounterManager::Instance().CoinsWalletSize())));
  EXPECT_EQ(StatisticsManager::Instance().currentStatistics.leaderbordStats.generalLeaderbordStats.tokensMined, mined);
  // The profile has the tokens already, but the header counts up to them, so its text is read only
  // after the animation has had time to end.
  host.Seconds(1.5);
  EXPECT_EQ(Plain(HeaderPanelManager::Instance().tokensText), HeaderPanelManager::GetFormattingString(100 + mined));
}

TEST_F(MenuSceneTest, BelowTheMiningStageNoTokensAreMined) {
  Boot([](Profile& p) { p.playerStage = 2; });
  Tap(MainMenuManager::Instance().survButton);
  backend().Answer();
  // A whole day passes after the answer, so a zero here comes from the stage and not from waiting
  // for the backend or from too little time.
  host.manualClock().Advance(86400);
  host.Frames(70);
  EXPECT_EQ(profile().playerTokens, 0u);
  EXPECT_EQ(CounterManager::Instance().CoinsCounter(), -1);
}

TEST_F(MenuSceneTest, BonusCountdownsTurnIntoClaimWithTheSoundOnlyWhenTheyRunOut) {
  Boot([this](Profile& p) {
    p.playerStage = 2;
    const auto now = static_cast<uint64_t>(host.manualClock().NowUnixSeconds());
    p.counters["dailyCounter"] = now - CounterManager::dailyCounterMax;  // ready already
    // Counters store their start as Unix seconds. A start of hourlyCounterMax - 5 seconds ago
    // leaves five seconds, shown as "00:05"; the daily one started a full period ago and has
    // nothing left.
    p.counters["hourlyCounter"] = now - (CounterManager::hourlyCounterMax - 5);
  });
  Tap(MainMenuManager::Instance().survButton);
  PreGameUpdateManager& preGame = PreGameUpdateManager::Instance();
  EXPECT_FALSE(preGame.dayBonusButton->interactable()) << "disabled from the opening until the refresh";
  host.Frames(2);
  EXPECT_EQ(Plain(preGame.dayTimerText), "Claim!");
  EXPECT_TRUE(ControlAttentionExtension::AttentionShown(&preGame.dayBonusButton->gameObject()));
  EXPECT_EQ(Plain(preGame.hourTimerText), "00:05");
  EXPECT_EQ(MenuSounds::Instance().PlayedCount(MenuSound::BonusAvailable), 0) << "no sound for a bonus ready on opening";

  // Six seconds pass the five that remained, so the hourly countdown runs out while the screen is
  // open. That transition alone makes the sound, hence a count of 1 although two bonuses are
  // ready.
  host.manualClock().Advance(6);
  host.Seconds(1.1);
  EXPECT_EQ(Plain(preGame.hourTimerText), "Claim!");
  EXPECT_EQ(MenuSounds::Instance().PlayedCount(MenuSound::BonusAvailable), 1);
  // A ready bonus waits for the counters' synchronisation with the backend.
  EXPECT_FALSE(preGame.dayBonusButton->interactable());
  backend().Answer();
  host.Seconds(1.1);
  EXPECT_TRUE(preGame.dayBonusButton->interactable());
}

TEST_F(MenuSceneTest, PlaySpendsOneCourageAndLoadsTheLevelOnce) {
  Boot([](Profile& p) {
    p.playerStage = 2;
    p.playerCourage = 3;
  });
  Tap(MainMenuManager::Instance().survButton);
  PreGameUpdateManager& preGame = PreGameUpdateManager::Instance();
  // Two presses in the same frame: the second must not spend a second courage.
  preGame.playButton->Press();
  preGame.playButton->Press();
  EXPECT_EQ(profile().playerCourage, 2);
  host.Frames(3);
  EXPECT_EQ(activeScene(), kLevel);
  EXPECT_EQ(Events("stage_launch").size(), 1u);
  // Replays are counted per stage, with the stage number as the key; the ignored second press must
  // not raise this count either.
  EXPECT_EQ(profile().countReplay[2], 1);
}

TEST_F(MenuSceneTest, PlayWithoutCourageDoesNotStartTheStage) {
  Boot([](Profile& p) {
    p.playerStage = 2;
    p.playerCourage = 0;
    p.courageBoxCount = 0;
  });
  Tap(MainMenuManager::Instance().survButton);
  Tap(PreGameUpdateManager::Instance().playButton);
  // These are as many frames as the successful start above gets, so a load begun by mistake would
  // show up in the active scene.
  host.Frames(3);
  EXPECT_EQ(activeScene(), kMenu);
  EXPECT_EQ(profile().playerCourage, 0);
  EXPECT_TRUE(Events("stage_launch").empty());
  EXPECT_EQ(MenuSounds::Instance().SpokenCount(MenuSpeech::LevelStartNoCourage), 1);
}

}  // namespace
}  // namespace vexa::testing
