// The sound manager's rules on the real scenes' pools, and what a player hears of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/menu_sound_controller.h"
#include "host/audio_mixer.h"
#include "host/button.h"
#include "host/rect_transform.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_ui.h"
#include "menu/name_input_manager.h"
#include "host/input_field.h"
#include "scenes/sound_setup.h"
#include "tests/audio/sound_scene.h"

namespace vexa {
namespace {

using testing::SoundScene;
// The tests here check the sound manager in two ways: by the state of its source pools right after
// a call, and by the samples captured from the mix. Pool checks cover looping, full pools and the
// effects switch; capture checks cover silence, and the timing and number of clicks. This list
// holds the twelve categories that own a pool and leaves out Undefined, so loops over it can
// start, stop or query them all. The last two tests read the host's log instead, for clips that
// have no file.
constexpr SoundCategory kAll[] = {SoundCategory::Menu,  SoundCategory::Player,   SoundCategory::Weapon,
                                  SoundCategory::Adrenaline, SoundCategory::Speech, SoundCategory::Ambient,
                                  SoundCategory::Enemy, SoundCategory::Reload,   SoundCategory::ShockGuns,
                                  SoundCategory::Drone, SoundCategory::Dialogue, SoundCategory::Boss};

// Counts sources instead of asking whether the category plays, because the rules below tell one
// source from two or eight.
int Playing(const SoundManager::Sources& sources) {
  int n = 0;
  for (const auto& s : sources)
    if (s->isPlaying()) ++n;
  return n;
}

TEST(SoundManagerTest, PoolRulesOnTheScenesSources) {
  SoundScene scene;
  SoundManager& sounds = scene.sounds();
  const host::ClipHandle loop = scene.Clip("Audio/Weapons/rifle_shot_loop");
  const host::ClipHandle bed = scene.Clip("Audio/Battle/ambient_bed");  // 24 s: plays through every case
  ASSERT_TRUE(loop && bed);
  // The full-pool case fills this pool with exactly eight sounds; with a larger pool the ninth
  // would find an idle source.
  ASSERT_EQ(sounds.weaponSources.size(), 8u);

  // `act` makes the calls and `check` reads the result one host frame later. Both capture the
  // test's locals by reference, so they may only run while the test body does.
  struct Case {
    const char* rule;
    std::function<void()> act;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"a looped clip runs once per category",
       [&] {
         sounds.Play(loop, SoundCategory::Weapon, {}, 1.0f, true);
         sounds.Play(loop, SoundCategory::Weapon, {}, 1.0f, true);
       },
       [&] {
         EXPECT_EQ(Playing(sounds.weaponSources), 1);
         EXPECT_TRUE(sounds.IsPlaying(loop, SoundCategory::Weapon));
         EXPECT_FALSE(sounds.IsPlaying(loop, SoundCategory::Enemy));
       }},
      {"two one-shots take two idle sources",
       [&] {
         // Unlike a looped clip, a one-shot that is already playing does not block a second copy
         // of itself.
         sounds.Play(bed, SoundCategory::Enemy);
         sounds.Play(bed, SoundCategory::Enemy);
       },
       [&] { EXPECT_EQ(Playing(sounds.enemySources), 2); }},
      {"a full pool drops the new sound and interrupts nothing",
       [&] {
         for (int i = 0; i < 8; ++i) sounds.Play(bed, SoundCategory::Weapon);
         scene.host().Frames(3);
         sounds.Play(loop, SoundCategory::Weapon, {}, 1.0f, true);
       },
       [&] {
         EXPECT_EQ(Playing(sounds.weaponSources), 8);
         EXPECT_FALSE(sounds.IsPlaying(loop, SoundCategory::Weapon));
         for (const auto& s : sounds.weaponSources) EXPECT_GT(s->timeSamples(), 0) << "a busy source was restarted";
       }},
      {"Undefined has no sources and plays nothing",
       [&] { sounds.Play(bed, SoundCategory::Undefined); },
       [&] {
         EXPECT_FALSE(sounds.IsPlayingCategory(SoundCategory::Undefined));
         for (SoundCategory c : kAll) EXPECT_FALSE(sounds.IsPlayingCategory(c));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The cases share one scene, so sounds left by the previous case would upset the counts of the
    // next.
    for (SoundCategory category : kAll) sounds.Stop(category);
    c.act();
    scene.host().Frames(1);
    c.check();
  }
}

TEST(SoundManagerTest, EffectsOffSilencesEveryCategoryAtOnceAndLeavesTheMusic) {
  SoundScene scene;
  SoundManager& sounds = scene.sounds();
  const host::ClipHandle bed = scene.Clip("Audio/Battle/ambient_bed");
  // Music plays on sources of its own, outside the twelve pools.
  auto& music = host::GameObject::Create("Music").AddComponent<host::AudioSource>();
  music.SetOutputGroup("MenuMusic");
  music.SetClip(host::AudioClip::Load(scene.host().resources(), "Audio/Music/menu"));
  music.SetLoop(true);
  music.Play();
  // A zero-length transition puts the mix on the menu's levels at once, so no fade is running
  // while levels are measured.
  ASSERT_TRUE(sounds.audioMixer->TransitionTo("Menu", 0.0f));
  for (SoundCategory c : kAll) sounds.Play(bed, c);
  scene.host().Frames(1);
  // Each pool has to be busy here, or finding it silent after the switch would prove nothing.
  for (SoundCategory c : kAll) ASSERT_TRUE(sounds.IsPlayingCategory(c)) << static_cast<int>(c);

  sounds.SetSFXEnabled(false);
  EXPECT_FALSE(ProfileManager::Instance().Profile().SFXEnabled);
  // No frame runs between the switch and this check, so the sources must stop inside the call
  // itself.
  for (SoundCategory c : kAll) EXPECT_FALSE(sounds.IsPlayingCategory(c)) << static_cast<int>(c);
  // While effects are off a new request is dropped too, not just the sounds already running.
  sounds.Play(bed, SoundCategory::Menu);
  EXPECT_FALSE(sounds.IsPlaying(bed, SoundCategory::Menu));
  EXPECT_TRUE(music.isPlaying());

  // Silenced in the mix too: from the next frame on only the music is heard, unchanged.
  scene.host().Frames(2);
  // 800 sample frames are 1/60 s, so the window reaches slightly back into the two frames just
  // run.
  const int from = scene.NowFrame() - 800;
  scene.host().Frames(30);
  const double withMusic = scene.capture().Rms(from, scene.NowFrame());
  // With the music gone, whatever is still in the mix would have to come from the effects.
  music.Stop();
  scene.host().Frames(2);
  const int quietFrom = scene.NowFrame();
  scene.host().Frames(10);
  EXPECT_GT(withMusic, 0.01);
  EXPECT_LT(scene.capture().Peak(quietFrom, scene.NowFrame()), 1e-4f) << "effects still heard";

  sounds.SetSFXEnabled(true);
  sounds.Play(bed, SoundCategory::Menu);
  EXPECT_TRUE(sounds.IsPlaying(bed, SoundCategory::Menu));
}

TEST(SoundManagerTest, ATapOnAMenuButtonIsOneClickAtThatFrame) {
  SoundScene scene;
  // The name prompt is handled first: a name is typed and confirmed, and only then is the main
  // menu's button used.
  ASSERT_TRUE(scene.RunUntil([] { return NameInputManager::TryInstance() != nullptr; }, 600));
  scene.host().Frames(2);
  NameInputManager& names = NameInputManager::Instance();
  names.inputField->TypeText("Jack_7");
  scene.host().Frames(1);
  const host::Button* enlist = menu_ui::ButtonOf(names.enlistButton.get());
  ASSERT_NE(enlist, nullptr);
  scene.host().TapWidget(host::RectTransform::Of(enlist->gameObject()));
  scene.host().Seconds(1.0);

  const host::Button* settings = MainMenuManager::Instance().survButton.get();
  ASSERT_NE(settings, nullptr);
  // A tap on a hidden or disabled button would make no click, and the test would then blame the
  // sound for it.
  ASSERT_TRUE(settings->IsInteractable() && settings->gameObject().activeInHierarchy());
  // Taken after the enlist tap and a full second of waiting, so the measurements below start past
  // that tap.
  const int before = scene.NowFrame();
  scene.host().Press(host::RectTransform::Of(settings->gameObject()).screenRect().center());
  scene.host().Release();  // the click is the release's frame
  const int clickFrame = scene.NowFrame();
  scene.host().Seconds(0.5);

  const testing::AudioCapture& capture = scene.capture();
  // Press and release are sent separately, so a click played on the press would show up in this
  // range.
  EXPECT_LT(capture.Peak(before, clickFrame), 1e-4f) << "sound before the click";
  const int onset = capture.FirstAbove(0.01f, before);
  ASSERT_GE(onset, 0) << "no click heard";
  EXPECT_GE(onset, clickFrame);
  // 96 frames at 48000 per second are 2 ms.
  EXPECT_LE(onset, clickFrame + 96) << "the click starts more than 2 ms after its frame";
  // One click: a single burst in the half second after it.
  std::vector<float> after(capture.samples.begin() + 2 * before, capture.samples.end());
  testing::AudioCapture window;
  window.samples = after;
  // The window is cut at `before`, so sounds from the name prompt are not counted as a second
  // burst.
  EXPECT_EQ(window.Bursts(0.01f, 4800), 1);
}

TEST(SoundManagerTest, AClipNamedWithoutAFileIsReportedByName) {
  host::TestHost host;
  // The strict pass goes first. If the second pass logged nothing, the last line would still be
  // the first pass's error and the level check would fail.
  for (bool strict : {true, false}) {
    host.resources().SetMissingClipsAreErrors(strict);
    EXPECT_FALSE(scenes::SceneClip("Audio/Menu/no_such_click"));
    // Reading the last line of an empty log is undefined, so the test stops here if nothing was
    // written.
    ASSERT_FALSE(host.logLines().empty());
    const host::LogLine& line = host.logLines().back();
    EXPECT_EQ(line.level, strict ? host::LogLevel::Error : host::LogLevel::Warning);
    EXPECT_NE(line.text.find("Audio/Menu/no_such_click"), std::string::npos) << line.text;
  }
}

TEST(SoundManagerTest, EveryClipTheScenesNameHasItsFile) {
  // A boss stage builds every template, the bosses' sounds among them.
  SoundScene scene(true, 5);
  // The scene's constructor waits for this same stage but ignores a timeout. Asserting it here
  // keeps a stage that never loaded from passing with a log that merely lacks the message.
  ASSERT_TRUE(scene.RunUntil([&] { return scene.host().scenes().activeScene().buildIndex == kLevelSceneIndex; }, 900));
  scene.host().Frames(5);
  for (const host::LogLine& line : scene.host().logLines())
    EXPECT_EQ(line.text.find("sound clip missing"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace vexa
