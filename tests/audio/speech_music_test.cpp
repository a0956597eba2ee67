// The hero's voice lines and the music on the real scenes: which line is said and when nothing is,
// the play orders, the narration, and the tracks' starts, cross-fades, fades and resumed positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/clip_played.h"
#include "audio/music_controller.h"
#include "audio/speech_sound_controller.h"
#include "battle/level/level_play_manager.h"
#include "host/audio_mixer.h"
#include "host/event_hub.h"
#include "host/files.h"
#include "tests/audio/sound_scene.h"

namespace vexa {
namespace {

using testing::SoundScene;

// The clips started in a category, in order, as the played-clips log hears them.
class Heard {
 public:
  explicit Heard(SoundCategory category)
      : subscription_(host::Events().Subscribe<ClipPlayed>([this, category](ClipPlayed& played) {
          if (played.category == category) clips.emplace_back(played.clip);
        })) {}
  std::vector<std::string> clips;

 private:
  host::HookHandle subscription_;
};

void UntilQuiet(SoundScene& scene) {
  ASSERT_TRUE(scene.RunUntil([&] { return !scene.sounds().IsPlayingCategory(SoundCategory::Speech); }, 900));
}

TEST(SpeechTest, LinesNeverOverlapAndGoThroughTheirListBeforeRepeating) {
  SoundScene scene;
  SpeechSoundController& speech = scene.sounds().speechSoundController();
  Heard heard(SoundCategory::Speech);

  // Two events in one frame: the second finds the voice busy and shows nothing.
  const int first = speech.LevelStart();
  EXPECT_GE(first, 0);
  EXPECT_EQ(speech.HotReload(), -1);
  EXPECT_EQ(speech.OutOfAmmo(), -1);
  ASSERT_EQ(heard.clips.size(), 1u);
  EXPECT_EQ(heard.clips[0], "Audio/Speech/level_start_" + std::to_string(first + 1)) << "the index is the line heard";
  UntilQuiet(scene);

  // A list of three said four times: each line once in some order, then the first of that order.
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    order.push_back(speech.ReloadFailure());
    UntilQuiet(scene);
  }
  EXPECT_EQ(std::set<int>(order.begin(), order.begin() + 3), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(order[3], order[0]);
  EXPECT_EQ(heard.clips.back(), "Audio/Speech/reload_failure_" + std::to_string(order[3] + 1));
}

TEST(SpeechTest, NoCourageLinesGoInOrderAndStartOverAfterAPause) {
  SoundScene scene;
  SpeechSoundController& speech = scene.sounds().speechSoundController();
  Heard heard(SoundCategory::Speech);
  const std::string line = "Audio/Speech/level_start_no_courage_";
  // Pressed again as soon as each line ends: the lines come in their listed order.
  for (int i = 0; i < 3; ++i) {
    speech.LevelStartNoCourage();
    UntilQuiet(scene);
    scene.host().Frames(1);
  }
  speech.LevelStartNoCourage();
  UntilQuiet(scene);
  ASSERT_EQ(heard.clips.size(), 4u);
  EXPECT_EQ(heard.clips[0], line + "1");
  EXPECT_EQ(heard.clips[1], line + "2");
  EXPECT_EQ(heard.clips[2], line + "3");
  EXPECT_EQ(heard.clips[3], line + "1") << "the list wraps";
  speech.LevelStartNoCourage();
  UntilQuiet(scene);
  EXPECT_EQ(heard.clips.back(), line + "2");
  // A pause longer than the line and a second: back to the first line.
  scene.host().Seconds(1.2);
  speech.LevelStartNoCourage();
  EXPECT_EQ(heard.clips.back(), line + "1");
}

TEST(SpeechTest, ARarelySpokenEventStaysSilentAndAnEmptyListSaysNothing) {
  SoundScene scene;
  SpeechSoundController& speech = scene.sounds().speechSoundController();
  speech.criticalHitProbability = -1;  // below every draw
  for (int i = 0; i < 20; ++i) EXPECT_EQ(speech.CriticalHit(), -1);
  EXPECT_FALSE(scene.sounds().IsPlayingCategory(SoundCategory::Speech));
  const SpeechSoundController::Lines none;
  EXPECT_EQ(speech.PlaySFX(none, true), -1);
}

TEST(SpeechTest, TheNarrationCutsInAndItsProgressFollowsItsOwnClip) {
  SoundScene scene;
  SoundManager& sounds = scene.sounds();
  SpeechSoundController& speech = sounds.speechSoundController();
  host::AudioMixer& mixer = *sounds.audioMixer;
  ASSERT_GE(speech.LevelStart(), 0);
  scene.host().Frames(5);
  speech.PlayGameStory();
  EXPECT_TRUE(sounds.IsPlaying(speech.gameStoryAudioClip, SoundCategory::Speech)) << "a remark kept the narration out";
  EXPECT_EQ(mixer.currentSnapshot(), "MenuGameStory");
  scene.host().Seconds(2.0);
  const float progress = speech.GameStoryProgress();
  EXPECT_NEAR(progress * speech.gameStoryAudioClip.length, 2.0f, 0.1f);
  speech.StopGameStory();
  EXPECT_EQ(speech.GameStoryProgress(), 0.0f);
  EXPECT_EQ(mixer.currentSnapshot(), "Menu");

  // Played to its end, the mix returns by itself.
  speech.PlayGameStory();
  scene.host().Seconds(speech.gameStoryAudioClip.length + 0.3);
  EXPECT_EQ(mixer.currentSnapshot(), "Menu");
  EXPECT_FALSE(sounds.IsPlayingCategory(SoundCategory::Speech));
}

// The menu track and the stage pair.
class MusicTest : public ::testing::Test {
 protected:
  static host::AudioSource& Menu(MusicController& m) { return *m.menuAudioSource; }
  static host::AudioSource& Main(MusicController& m) { return *m.gameMainAudioSource; }
  static host::AudioSource& Boss(MusicController& m) { return *m.gameBossAudioSource; }
  static float Param(SoundScene& scene, const char* name) { return scene.sounds().audioMixer->GetFloat(name).value(); }
  // Past the stage's opening (its dialogue has its own mix).
  static void UntilPlaying(SoundScene& scene) {
    ASSERT_TRUE(scene.RunUntil([] { return LevelPlayManager::Instance().currentState == LevelPlayState::playing; }, 3600));
    scene.host().Seconds(0.5);
  }
};

TEST_F(MusicTest, TheMenuTrackResumesWhereItStoppedAfterARestart) {
  std::string savedProfile;
  int stored = 0;
  {
    SoundScene scene(false, std::nullopt, true);
    MusicController& music = scene.sounds().musicController();
    ASSERT_TRUE(music.IsMenuMusicPlaying()) << "the menu starts its music";
    scene.host().Seconds(4.0);
    music.StopMenuMusic();
    stored = ProfileManager::Instance().Profile().musicMenuPosition;
    EXPECT_GT(stored, 3 * 44100);
    ASSERT_TRUE(ProfileManager::Instance().SaveProfile());
    savedProfile = *host::ReadFile(scene.host().application().persistentDataPath() / "profile.vexa");
  }
  SoundScene again(false, std::nullopt, true, [&](host::TestHost& host) {
    ASSERT_TRUE(host::WriteFileAtomic(host.application().persistentDataPath() / "profile.vexa", savedProfile, nullptr));
  });
  MusicController& music = again.sounds().musicController();
  ASSERT_TRUE(music.IsMenuMusicPlaying());
  const int at = Menu(music).timeSamples();
  EXPECT_GE(at, stored);
  EXPECT_LT(at, stored + 3 * 44100) << "the track started over instead of resuming";
}

TEST_F(MusicTest, TheStagePairPlaysInStepAndTheBossWaveCrossFades) {
  SoundScene scene(true, 1, true);
  MusicController& music = scene.sounds().musicController();
  ASSERT_TRUE(music.IsGameMusicPlaying());
  ASSERT_TRUE(Boss(music).isPlaying());
  UntilPlaying(scene);
  EXPECT_FALSE(music.IsMenuMusicPlaying());
  scene.host().Seconds(1.0);
  EXPECT_EQ(Main(music).timeSamples(), Boss(music).timeSamples());
  EXPECT_GT(Param(scene, "GameMainMusicVolume"), -10.0f);
  EXPECT_LT(Param(scene, "GameBossMusicVolume"), -70.0f);

  music.OnGameBoss();
  scene.host().Seconds(music.transitionLength / 2);
  EXPECT_GT(Param(scene, "GameBossMusicVolume"), -20.0f) << "halfway, the boss track is heard";
  EXPECT_GT(Param(scene, "GameMainMusicVolume"), -20.0f) << "halfway, the main track is still heard";
  scene.host().Seconds(music.transitionLength);
  EXPECT_LT(Param(scene, "GameMainMusicVolume"), -70.0f);
  EXPECT_GT(Param(scene, "GameBossMusicVolume"), -10.0f);
  EXPECT_TRUE(music.IsGameMusicPlaying()) << "the cross-fade never restarts the pair";
}

TEST_F(MusicTest, TheStageEndFadesForThreeSecondsAndAStartCancelsAPendingStop) {
  SoundScene scene(true, 1, true);
  MusicController& music = scene.sounds().musicController();
  ASSERT_TRUE(music.IsGameMusicPlaying());
  UntilPlaying(scene);

  // Halfway through the fade the track's amplitude is half of what it was.
  const float before = Param(scene, "GameMainMusicVolume");
  music.OnGameExit(false);
  scene.host().Seconds(1.5);
  EXPECT_TRUE(music.IsGameMusicPlaying());
  EXPECT_NEAR(Param(scene, "GameMainMusicVolume"), before - 6.0f, 1.0f);
  scene.host().Seconds(1.6);
  EXPECT_FALSE(music.IsGameMusicPlaying());
  EXPECT_FALSE(Boss(music).isPlaying());
  EXPECT_EQ(ProfileManager::Instance().Profile().musicGamePosition, music.gameMusicStartTime);
  EXPECT_GT(music.gameMusicStartTime, 0) << "where the pair stopped is kept";

  // A new stage starting while the fade's stop is pending keeps its music.
  music.OnGameEnter();
  music.OnGameExit(false);
  scene.host().Seconds(1.0);
  music.OnGameEnter();
  scene.host().Seconds(3.0);
  EXPECT_TRUE(music.IsGameMusicPlaying()) << "the old stop silenced the new music";
  EXPECT_GT(Param(scene, "GameMainMusicVolume"), -10.0f);

  // The same for the menu's short stop.
  music.PlayMenuMusic();
  music.OnMenuExit(false);
  scene.host().Seconds(0.2);
  EXPECT_TRUE(music.IsMenuMusicPlaying()) << "the menu track outlives the menu by its transition";
  music.OnMenuEnter();
  scene.host().Seconds(1.0);
  EXPECT_TRUE(music.IsMenuMusicPlaying());
  music.OnMenuExit(true);
  EXPECT_FALSE(music.IsMenuMusicPlaying());
}

}  // namespace
}  // namespace vexa
