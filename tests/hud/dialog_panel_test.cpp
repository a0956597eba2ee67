// The dialogues of the real Level scene: the shipped document holds every dialogue the game plays
// once; stage 1 opens with Jack and Matt talking line by line, skip moves on one line, and the
// close runs once, resuming the battle and showing the interface.
#include "tests/hud/level_interface_fixture.h"

#include <set>

#include "hud/dialog_data_manager.h"
#include "hud/dialog_panel.h"
#include "hud/speech_text_controller.h"

namespace vexa {
namespace {

// Tests the dialogue data alone first, then the panel that plays it inside a booted stage. The
// plain tests create a DialogDataManager on a bare host and read it through Find. The panel tests
// boot a stage, step frames until the state they need is reached, press widgets and compare the
// shown text with the lines Find returns. Boot has to run first, because the panel and the battle
// flow are reached through the running Level scene. Each tap depends on the one before it, since
// the expected line index counts the presses made so far.
TEST(DialogDocument, EveryDialogueTheGamePlaysIsThereOnceAndShort) {
  host::TestHost host;
  DialogDataManager& data = host::GameObject::Create("Dialogues").AddComponent<DialogDataManager>();
  const std::set<std::string> played{"1lvl",   "21lvl",  "41lvl",  "51lvl",  "71lvl", "91lvl",         "111lvl",
                                     "131lvl", "151lvl", "171lvl", "200lvl", "boss",  "meshModeDamage"};
  // No load call is made here: adding the component is enough to read the shipped document, so
  // load errors are already in the log at this point.
  EXPECT_FALSE(host.Logged("Dialogues", host::LogLevel::Error)) << "the shipped document reads cleanly";
  for (const std::string& id : played) {
    const std::vector<SpeechData>* lines = data.Find(id);
    // An ASSERT rather than an EXPECT, because the lines below dereference the pointer and a
    // missing id would crash the whole run.
    ASSERT_NE(lines, nullptr) << id;
    EXPECT_GE(lines->size(), 3u) << id;
    EXPECT_LE(lines->size(), 8u) << id;
    std::set<std::string> speakers;
    for (const SpeechData& line : *lines) {
      speakers.insert(line.character);
      EXPECT_LE(line.speech.size(), 90u) << id << ": " << line.speech;
      EXPECT_FALSE(line.audioSource.empty()) << id;
    }
    // Comparing whole sets fails both for a dialogue with a single speaker and for one where a
    // third name slips in.
    EXPECT_EQ(speakers, (std::set<std::string>{"Jack", "Matt"})) << id;
  }
  // The loop has found all 13 ids, so equal sizes mean that the document holds no further dialogue
  // that nothing plays.
  EXPECT_EQ(data.dialogues.size(), played.size());
  // The opposite direction: a stage may have no opening dialogue, which gives an empty id, but an
  // id that is given has to be one of the 13 checked above.
  for (int stage = 1; stage <= 200; ++stage) {
    const std::string_view id = LevelPlayManager::OpeningDialogue(stage);
    if (!id.empty()) {
      EXPECT_TRUE(played.contains(std::string(id))) << stage;
    }
  }
}

TEST(DialogDocument, AFaultyElementIsSkippedAndATwinKeepsTheFirst) {
  host::TestHost host;
  DialogDataManager& data = host::GameObject::Create("Dialogues").AddComponent<DialogDataManager>();
  // Replaces the shipped lines with a faulty document. In the first "a" the middle speech is a
  // number instead of text and is dropped, so three entries leave two. The second "a", the element
  // without a condition, the bare string and the non-list "DE" must not disturb that result.
  data.LoadFromText(R"({"EN": [
      {"condition": "a", "speeches": [{"character": 2, "speech": "hi", "audioName": "a1"},
                                      {"character": 1, "speech": 5, "audioName": "a2"},
                                      {"character": 7, "speech": "yo", "audioName": "a3"}]},
      {"condition": "a", "speeches": []},
      {"speeches": []},
      "junk"], "DE": 3})");
  ASSERT_NE(data.Find("a"), nullptr);
  // Also an ASSERT, since at(1) below needs two entries; index 1 is the third speech of the text,
  // the one with character 7.
  ASSERT_EQ(data.Find("a")->size(), 2u);
  EXPECT_EQ(data.Find("a")->at(0).character, "Matt");
  EXPECT_EQ(data.Find("a")->at(1).character, "Jack") << "any number but 2 is Jack";
  EXPECT_TRUE(host.Logged("listed twice", host::LogLevel::Error));
  // Text that does not parse also clears what was loaded before: "a" was there until this call and
  // must not survive it.
  data.LoadFromText("not json");
  EXPECT_TRUE(data.dialogues.empty());
}

class DialogPanelTest : public LevelInterfaceTest {};

TEST_F(DialogPanelTest, StageOneOpensWithTheStoryAndClosesOnce) {
  Boot(1);
  DialogPanel* panel = nullptr;
  // The lambda leaves the panel pointer behind for the rest of the test. It waits for lineShowing
  // as well as IsShown, so that a line is up before any text is compared.
  ASSERT_TRUE(RunUntil(
      [&] {
        panel = Hud().dialogPanel.get();
        return panel && panel->IsShown() && panel->lineShowing();
      },
      600));
  // A reference into the manager's own list, not a copy, so the document must not be loaded again
  // while this test runs.
  const std::vector<SpeechData>& lines = *DialogDataManager::Instance().Find("1lvl");
  EXPECT_EQ(panel->dialogCondition(), "1lvl");
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate) << "the battle waits";
  EXPECT_FALSE(Hud().isShown());
  EXPECT_TRUE(panel->secondPerson->gameObject().activeSelf()) << "Matt speaks in this one";
  EXPECT_EQ(panel->namePerson->text(), lines[0].character + ":");
  EXPECT_EQ(panel->text->text(), lines[0].speech);
  EXPECT_EQ(panel->secondPerson->sprite(), lines[0].character == "Matt" ? panel->activeMatt : panel->inactiveMatt);
  // The portraits are named for their speakers, not left to show their pictures' names.
  EXPECT_TRUE(Shows("Jack"));
  EXPECT_TRUE(Shows("Matt"));

  // A line stays 0.3 s, its voice and 0.5 s; then the next line shows.
  const host::ClipHandle voice = host_.resources().Clip(std::string(DialogPanel::kVoiceFolder) + lines[0].audioSource);
  ASSERT_TRUE(voice) << lines[0].audioSource;
  // Stops 0.1 s before the line is due to end. With a voice of 2 s the line lasts 0.3 + 2 + 0.5 =
  // 2.8 s: this step ends at 2.7 s and the next one, 0.2 s longer, at 2.9 s, on the following
  // line.
  host_.Seconds(DialogPanel::kLineLead + voice.length + DialogPanel::kLineTail - 0.1);
  EXPECT_EQ(panel->text->text(), lines[0].speech) << "the line ends before its voice";
  host_.Seconds(0.2);
  EXPECT_EQ(panel->text->text(), lines[1].speech);
  EXPECT_EQ(panel->namePerson->text(), lines[1].character + ":");
  // One press skips one line; a tap on the talk itself (the line, a portrait) does the same.
  host_.TapWidget(*panel->skipButton);
  host_.Frames(1);
  EXPECT_EQ(panel->text->text(), lines[2].speech);
  host_.TapWidget(*panel->text);
  host_.Frames(1);
  EXPECT_EQ(panel->text->text(), lines[3].speech);
  host_.TapWidget(*panel->firstPerson);
  host_.Frames(1);
  EXPECT_EQ(panel->text->text(), lines[4].speech);

  ASSERT_GE(lines.size(), 5u);
  // Three presses have brought up index 4, so one press is needed for each later index. With seven
  // lines the loop runs for 5 and 6 and leaves the last line showing, ready for the press that
  // closes.
  for (size_t i = 5; i < lines.size(); ++i) {
    host_.TapWidget(*panel->skipButton);
    host_.Frames(1);
  }
  host_.TapWidget(*panel->skipButton);  // the last line
  ASSERT_TRUE(RunUntil([&] { return panel->closing(); }, 10));
  EXPECT_TRUE(panel->IsShown()) << "the shutters take half a second";
  ASSERT_TRUE(RunUntil([] { return Flow().currentState == LevelPlayState::playing; }, 60));
  EXPECT_FALSE(panel->IsShown());
  EXPECT_TRUE(Hud().isShown());
}

TEST_F(DialogPanelTest, TheCloseResumesTheBattleOnce) {
  Boot(2);
  UntilPlaying();
  DialogPanel& panel = *Hud().dialogPanel;
  panel.PlayDialog("boss");  // the boss dialogue comes in the middle of a battle
  host_.Frames(1);
  ASSERT_TRUE(panel.lineShowing());
  const size_t lines = DialogDataManager::Instance().Find("boss")->size();
  for (size_t i = 0; i < lines; ++i) {
    host_.TapWidget(*panel.skipButton);
    host_.Frames(1);
  }
  ASSERT_TRUE(panel.closing());
  // A tutorial pausing the battle during the shutters' close stays paused: the close resumes once,
  // not once per frame of its wait.
  Universe().Pause();
  // Longer than the half second the shutters need, so the close has finished when the pause is
  // checked.
  host_.Seconds(0.6);
  EXPECT_FALSE(panel.IsShown());
  EXPECT_TRUE(Universe().isPaused()) << "the close resumed more than once";
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate);
  // One UnPause is enough to play again, which shows that the test's own Pause was the only thing
  // still holding the battle.
  Universe().UnPause();
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);
  EXPECT_TRUE(Hud().isShown());
}

TEST_F(DialogPanelTest, AnUnknownDialogueIsLoggedClosedAndTheBattleResumes) {
  Boot(2);
  UntilPlaying();
  DialogPanel& panel = *Hud().dialogPanel;
  panel.PlayDialog("nope");
  // Log and state are checked with no frame in between: PlayDialog itself reports the unknown id
  // and holds the battle, and only the close takes time.
  EXPECT_TRUE(host_.Logged("no dialogue \"nope\"", host::LogLevel::Error));
  EXPECT_EQ(Flow().currentState, LevelPlayState::noupdate);
  host_.Seconds(0.6);
  EXPECT_FALSE(panel.IsShown());
  EXPECT_EQ(Flow().currentState, LevelPlayState::playing);
  EXPECT_TRUE(Hud().isShown());
}

TEST_F(DialogPanelTest, AJackOnlyDialogueKeepsMattHiddenAndSkipBeforeTheVoiceSkipsIt) {
  Boot(2);
  UntilPlaying();
  // Takes the place of the shipped document, so "solo" is the only dialogue left for the rest of
  // this test.
  DialogDataManager::Instance().LoadFromText(
      R"({"EN": [{"condition": "solo", "speeches": [{"character": 1, "speech": "one", "audioName": "x"},
                                                     {"character": 1, "speech": "two", "audioName": "y"}]}]})");
  DialogPanel& panel = *Hud().dialogPanel;
  panel.PlayDialog("solo");
  // Two frames bring up the first line but stay well within the 0.3 s lead, which the skip below
  // depends on.
  host_.Frames(2);
  EXPECT_FALSE(panel.secondPerson->gameObject().activeSelf());
  EXPECT_EQ(panel.text->text(), "one");
  host_.TapWidget(*panel.skipButton);  // inside the 0.3 s lead: no clip was started
  EXPECT_FALSE(panel.currentAudioClip());
  host_.Frames(1);
  EXPECT_EQ(panel.text->text(), "two");
}

TEST(SpeechText, SubtitlesNameTheSpeakerAndAMissingLineShowsNothing) {
  const std::vector<SpeechTextController::Subtitle> lines{{"Nice!", 1.7f}};
  // SubtitleOf takes the list and an index and needs no controller object. The list has one entry,
  // so 1 is just past its end and -1 lies before its start; both must give an empty string instead
  // of reading outside the list.
  EXPECT_EQ(SpeechTextController::SubtitleOf(lines, 0), "<color=#FFC600>Jack:</color> Nice!");
  EXPECT_EQ(SpeechTextController::SubtitleOf(lines, 1), "");
  EXPECT_EQ(SpeechTextController::SubtitleOf(lines, -1), "");
}

}  // namespace
}  // namespace vexa
