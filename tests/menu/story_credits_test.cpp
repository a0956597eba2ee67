// The story panel and the credits through their widgets: the story's text runs ahead of the
// shipped narration by a fixed lead, a touch hands it to the player, closing stops the voice and
// reports how long it was read; the credits roll until touched.
#include <string>

#include "audio/sound_manager.h"
#include "audio/speech_sound_controller.h"
#include "host/button.h"
#include "host/scroll_rect.h"
#include "menu/credits_rolling_menu_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/story_narration.h"
#include "menu/story_panel_manager.h"
#include "menu/story_scroll_view.h"
#include "menu_scene_fixture.h"
#include "scenes/menu_profile_screens.h"
#include "scenes/sound_setup.h"

namespace vexa::testing {
namespace {

TEST(StoryScroll, RunsAheadOfTheNarrationAndKeepsShortTextAtTheTop) {
  struct Case {
    float progress, content, viewport, value;
  };
  // A 2000-tall text in a 1000 window: the lead (7 %) reaches the window's edge at 43 %.
  for (const Case& c : {Case{0.0f, 2000, 1000, 1.0f}, Case{0.43f, 2000, 1000, 1.0f}, Case{0.53f, 2000, 1000, 0.8f},
                        Case{0.93f, 2000, 1000, 0.0f}, Case{0.5f, 800, 1000, 1.0f}, Case{0.99f, 800, 1000, 1.0f}}) {
    EXPECT_NEAR(StoryScrollView::ScrollFor(c.progress, c.content, c.viewport), c.value, 1e-4)
        << c.progress << " " << c.content << " " << c.viewport;
  }
}

TEST(StoryText, WrapsAtSpacesAndKeepsParagraphs) {
  EXPECT_EQ(scenes::WrapWords("one two three four\n\nfive", 9), "one two\nthree\nfour\n\nfive");
  EXPECT_EQ(scenes::WrapWords("unbreakableword x", 5), "unbreakableword\nx");
}

class StoryCreditsTest : public MenuSceneTest {
 protected:
  StoryPanelManager& story() { return StoryPanelManager::Instance(); }
  StoryScrollView& view() { return *story().panel->GetComponentInChildren<StoryScrollView>(true); }
  float position() { return view().gameObject().GetComponent<host::ScrollRect>()->verticalNormalizedPosition(); }
  float expected(float progress) {
    return StoryScrollView::ScrollFor(progress, view().content->height(), view().viewport->height());
  }
};

TEST_F(StoryCreditsTest, TheStoryScrollsWithTheNarrationUntilTouched) {
  Boot();
  Tap(MainMenuManager::Instance().logoButton);
  ASSERT_TRUE(story().IsOpen());
  EXPECT_TRUE(Shown(MainMenuManager::Instance().currentPanel)) << "the panel lies over the main menu";
  StoryNarration& narration = StoryNarration::Instance();
  ASSERT_TRUE(narration.playing());
  const float length = narration.length();
  ASSERT_NEAR(length, 25.647f, 0.01f) << "the shipped narration";
  ASSERT_GT(view().content->height(), view().viewport->height() * 1.2f) << "the text is longer than its window";
  EXPECT_NEAR(position(), 1.0f, 1e-4);

  // Three quarters through the voice the text is where the lead puts it, and it moves on.
  host.Seconds(length * 0.75);
  const float progress = narration.GameStoryProgress();
  EXPECT_NEAR(progress, 0.75f, 0.01f);
  host.Frames(1);
  EXPECT_NEAR(position(), expected(narration.GameStoryProgress()), 0.01f);
  EXPECT_LT(position(), 1.0f);
  const float before = position();
  host.Seconds(1.0);
  EXPECT_LT(position(), before);

  // A touch: the player scrolls from now on, whatever the voice does.
  host.TapWidget(*view().viewport);
  const float touched = position();
  host.Seconds(3.0);
  EXPECT_TRUE(view().stopAnimation);
  EXPECT_EQ(position(), touched);
  EXPECT_TRUE(narration.playing()) << "the voice goes on";

  // Closing stops the voice and tells how long the story was open.
  const int closed = static_cast<int>(Events("story_popup_closed").size());
  Tap(story().closeButton);
  EXPECT_FALSE(story().IsOpen());
  EXPECT_FALSE(narration.playing());
  const auto events = Events("story_popup_closed");
  ASSERT_EQ(static_cast<int>(events.size()), closed + 1);
  EXPECT_NEAR(std::get<double>(events.back().at("time")), length * 0.75 + 4.0, 0.3);

  // Opened again: from the top, with the voice from its start, to the end of the text.
  Tap(MainMenuManager::Instance().logoButton);
  EXPECT_FALSE(view().stopAnimation);
  EXPECT_NEAR(position(), 1.0f, 1e-4);
  EXPECT_NEAR(narration.GameStoryProgress(), 0.0f, 0.01f);
  host.Seconds(length);
  EXPECT_NEAR(position(), 0.0f, 1e-4);
}

TEST_F(StoryCreditsTest, TheVoiceLeadsWhileItIsHeardAndItsLengthWhenEffectsAreOff) {
  Boot();
  scenes::BuildSoundManager();
  host.Frames(2);
  SoundManager& sound = SoundManager::Instance();
  SpeechSoundController& speech = sound.speechSoundController();
  Tap(MainMenuManager::Instance().logoButton);
  ASSERT_TRUE(sound.IsPlaying(speech.gameStoryAudioClip, speech.soundCategory)) << "the speech controller tells it";
  host.Seconds(5.0);
  StoryNarration& narration = StoryNarration::Instance();
  EXPECT_NEAR(narration.GameStoryProgress(), speech.GameStoryProgress(), 1e-6);
  EXPECT_NEAR(narration.GameStoryProgress(), 5.0 / narration.length(), 0.01);
  Tap(story().closeButton);
  EXPECT_FALSE(sound.IsPlaying(speech.gameStoryAudioClip, speech.soundCategory)) << "closing stops the voice";

  // No voice with the effects off; the text still runs with the narration's length.
  sound.SetSFXEnabled(false);
  Tap(MainMenuManager::Instance().logoButton);
  EXPECT_FALSE(sound.IsPlaying(speech.gameStoryAudioClip, speech.soundCategory));
  host.Seconds(narration.length() * 0.5);
  EXPECT_NEAR(narration.GameStoryProgress(), 0.5f, 0.01f);
  host.Seconds(narration.length() * 0.5);
  EXPECT_NEAR(position(), 0.0f, 1e-4);
}

TEST_F(StoryCreditsTest, TheCreditsRollFromTheTopUntilTouched) {
  Boot();
  Tap(MainMenuManager::Instance().creditsButton);
  CreditsRollingMenuManager& credits = CreditsRollingMenuManager::Instance();
  ASSERT_TRUE(Shown(credits.currentPanel));
  CreditsRoll& roll = *credits.currentPanel->GetComponentInChildren<CreditsRoll>();
  auto* scroll = roll.gameObject().GetComponent<host::ScrollRect>();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 0.01f);
  host.Seconds(2.0);
  const float rolled = scroll->verticalNormalizedPosition();
  EXPECT_LT(rolled, 1.0f);
  host.TapWidget(*roll.viewport);
  const float touched = scroll->verticalNormalizedPosition();
  host.Seconds(1.0);
  EXPECT_EQ(scroll->verticalNormalizedPosition(), touched);

  Tap(credits.backButton->GetComponent<host::Button>());
  EXPECT_TRUE(Shown(MainMenuManager::Instance().currentPanel));
  Tap(MainMenuManager::Instance().creditsButton);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 0.01f) << "every opening from the top";
  EXPECT_TRUE(roll.rolling);
}

}  // namespace
}  // namespace vexa::testing
