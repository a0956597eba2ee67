// The event sound controllers on the real scenes: the random picks and their limits, the rifle's
// one loop, the adrenaline ramps, the dialogue voices and their mix, the effects switch against the
// music, and a boss stage played by the scripted player turning to the boss mix.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/adrenaline_sound_controller.h"
#include "audio/barrier_sound_controller.h"
#include "audio/clip_played.h"
#include "audio/dialogue_sound_controller.h"
#include "audio/enemy_sound_controller.h"
#include "audio/music_controller.h"
#include "audio/rifle_sound_controller.h"
#include "audio/speech_sound_controller.h"
#include "autoplay/auto_player.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "host/audio_mixer.h"
#include "host/event_hub.h"
#include "hud/hud_manager.h"
#include "hud/pause_menu_manager.h"
#include "tests/audio/sound_scene.h"

namespace vexa {
namespace {

using testing::SoundScene;

// Every sound started, as the played-clips log hears it.
class Heard {
 public:
  // The handler keeps a pointer to this object, so a Heard has to stay where it was made. The clip
  // name is copied into a string of its own because the entry is read long after the event.
  Heard()
      : subscription_(host::Events().Subscribe<ClipPlayed>([this](ClipPlayed& played) {
          all.push_back({std::string(played.clip), played.category, played.pitch, played.stereo});
        })) {}
  struct Sound {
    std::string clip;
    SoundCategory category;
    float pitch;
    float stereo;
  };
  std::vector<Sound> all;

 private:
  // Declared after the list: the list exists before the first event can arrive and is still there
  // when the handle is destroyed.
  host::HookHandle subscription_;
};

// Hundredths, as the jitter draws them.
int Cents(float v) { return static_cast<int>(std::lround(v * 100.0f)); }

// Demands that the limits are reached, not only kept. 400 draws are spread over 39 pitch steps (81
// to 119) and at most 60 pan steps (-30 to 29), which leaves little chance of missing an end.
TEST(EventSoundsTest, RandomPicksStayWithinTheirLimits) {
  SoundScene scene;
  SoundManager& sounds = scene.sounds();
  struct Case {
    const char* what;
    std::function<void()> play;
    int minPitch, maxPitch, minPan, maxPan;
  };
  BarrierSoundController& barrier = sounds.barrierSoundController();
  const std::vector<Case> cases = {
      {"enemy gun shots with the default limits", [&] { sounds.enemySoundController().GunShot(); }, 81, 119, 0, 0},
      {"barrier hits with the scene's pan", [&] { barrier.EnemyHitBarrier(); }, 81, 119, -30, 29},
      {"barrier hits without pan are centred",
       [&] {
         // Changes the scene's own controller, and the value stays 0 afterwards. The case that
         // needs the scene's pan therefore has to run before this one.
         barrier.maxHitBarrierStereoPan = 0.0f;
         barrier.EnemyHitBarrier();
       },
       81, 119, 0, 0},
  };
  for (const Case& c : cases) {
    // A new listener for each case, so its list starts empty.
    Heard heard;
    for (int i = 0; i < 400; ++i) {
      c.play();
      sounds.Stop(SoundCategory::Enemy);  // keep the pool free: every draw is heard
    }
    // One event per call. This also guards the lookups below, which read the ends of sets that
    // must not be empty.
    ASSERT_EQ(heard.all.size(), 400u) << c.what;
    std::set<int> pitches, pans;
    std::set<std::string> clips;
    for (const auto& s : heard.all) {
      pitches.insert(Cents(s.pitch));
      pans.insert(Cents(s.stereo));
      clips.insert(s.clip);
    }
    // A set is sorted, so its first element is the smallest draw and its last the largest.
    EXPECT_EQ(*pitches.begin(), c.minPitch) << c.what;
    EXPECT_EQ(*pitches.rbegin(), c.maxPitch) << c.what;
    EXPECT_EQ(*pans.begin(), c.minPan) << c.what;
    EXPECT_EQ(*pans.rbegin(), c.maxPan) << c.what;
    EXPECT_GE(clips.size(), 2u) << c.what << ": one clip of the list only";
  }
}

TEST(EventSoundsTest, ARifleBurstIsOneLoopEndedByItsEndingClip) {
  SoundScene scene;
  SoundManager& sounds = scene.sounds();
  RifleSoundController& rifle = sounds.rifleSoundController();
  // Six shots three frames apart, as in a held burst: later shots must find the loop running and
  // not start another.
  for (int i = 0; i < 6; ++i) {
    rifle.Shoot();
    scene.host().Frames(3);
  }
  int loops = 0;
  // Counts across all weapon sources, because a second loop would sit on a different source.
  for (const auto& s : sounds.weaponSources) loops += s->isPlaying() ? 1 : 0;
  EXPECT_EQ(loops, 1);
  EXPECT_TRUE(sounds.IsPlaying(rifle.shootAudioClip, SoundCategory::Weapon));
  rifle.ShootEnding();
  EXPECT_FALSE(sounds.IsPlaying(rifle.shootAudioClip, SoundCategory::Weapon));
  EXPECT_TRUE(sounds.IsPlaying(rifle.endingAudioClip, SoundCategory::Weapon));
}

TEST(EventSoundsTest, AdrenalineRampsTheMixAndTurnsAroundWhereItIs) {
  SoundScene scene;
  SoundManager& sounds = scene.sounds();
  AdrenalineSoundController& adrenaline = sounds.adrenalineSoundController();
  host::AudioMixer& mixer = *sounds.audioMixer;
  using State = AdrenalineSoundController::State;

  // Deactivating in the normal state must change nothing and make no sound.
  adrenaline.Deactivation();
  EXPECT_EQ(adrenaline.AdrenalineState(), State::StateNormal);
  EXPECT_FALSE(sounds.IsPlayingCategory(SoundCategory::Adrenaline)) << "a deactivation without activation sounded";

  const float t = adrenaline.adrenalineTransitionTime();
  // The checks below stop in the middle of the ramp, which needs a transition long enough to have
  // a middle.
  ASSERT_GT(t, 0.5f);
  adrenaline.Activation();
  // Halfway along, the volume should have fallen by half its full drop. The tolerance of 0.5
  // allows for the ramp moving in whole frames.
  scene.host().Seconds(t / 2);
  const float volume = adrenaline.volume();
  EXPECT_NEAR(volume, -adrenaline.adrenalineDeltaVolume / 2, 0.5f);
  // The controller's number must also arrive in the mixer, and below, its pitch in the weapon
  // sources.
  EXPECT_NEAR(mixer.GetFloat("GameSoundsVolume").value(), volume, 1e-4f);
  EXPECT_LT(adrenaline.pitch(), 1.0f);
  EXPECT_GT(adrenaline.reverb(), -80.0f);
  EXPECT_NEAR(sounds.weaponSources.front()->pitch(), adrenaline.pitch(), 1e-4f);

  // Switched off halfway: back up from the values reached, at the same rate.
  adrenaline.Deactivation();
  EXPECT_EQ(adrenaline.AdrenalineState(), State::StateDeactivation);
  // A single frame tells turning around from jumping: the volume has to rise, but by less than 1.
  scene.host().Frames(1);
  EXPECT_GT(adrenaline.volume(), volume);
  EXPECT_LT(adrenaline.volume(), volume + 1.0f) << "it jumped instead of turning around";
  // Half the way out takes half the time back; the extra 0.1 s covers frame rounding.
  scene.host().Seconds(t / 2 + 0.1);
  EXPECT_EQ(adrenaline.AdrenalineState(), State::StateNormal);
  EXPECT_FALSE(sounds.IsPlaying(adrenaline.adrenalineAudioClip, SoundCategory::Adrenaline)) << "the loop came after all";
  EXPECT_EQ(sounds.weaponSources.front()->pitch(), 1.0f);
  // Handed back to the snapshots: the dialogue mix lowers the battle again.
  ASSERT_TRUE(mixer.TransitionTo("GameMainDialog", 0.0f));
  // The snapshot's own level must show here. A value still held by the ramp would keep the battle
  // from being lowered.
  EXPECT_NEAR(mixer.GetFloat("GameSoundsVolume").value(), -8.0f, 1e-3f);

  // The whole way: the heartbeat loops while it lasts.
  adrenaline.Activation();
  scene.host().Seconds(t + 0.1);
  EXPECT_EQ(adrenaline.AdrenalineState(), State::StateActivated);
  EXPECT_TRUE(sounds.IsPlaying(adrenaline.adrenalineAudioClip, SoundCategory::Adrenaline));
  // At the end of the ramp the values must match their targets closely, without overshooting.
  EXPECT_NEAR(adrenaline.volume(), -adrenaline.adrenalineDeltaVolume, 1e-4f);
  EXPECT_NEAR(adrenaline.pitch(), 1.0f - adrenaline.adrenalineDeltaPitch, 1e-4f);
}

TEST(EventSoundsTest, AnActivationClipOfNoLengthRampsAtOnceWithoutBreakingTheMix) {
  SoundScene scene;
  AdrenalineSoundController& adrenaline = scene.sounds().adrenalineSoundController();
  adrenaline.activationAudioClip = {};
  // Start is called again because the transition time has to be worked out anew after the clip was
  // taken away. The minimum time stands in for a length of 0, which would be a zero divisor in a
  // ramp.
  adrenaline.Start();
  EXPECT_EQ(adrenaline.adrenalineTransitionTime(), AdrenalineSoundController::kMinTransitionTime);
  adrenaline.Activation();
  // With the shortest transition, six frames must be enough to reach the activated state.
  scene.host().Frames(6);
  EXPECT_EQ(adrenaline.AdrenalineState(), AdrenalineSoundController::State::StateActivated);
  EXPECT_TRUE(std::isfinite(scene.sounds().audioMixer->GetFloat("GameSoundsVolume").value()));
  EXPECT_TRUE(std::isfinite(adrenaline.pitch()));
}

TEST(EventSoundsTest, DialogueVoicesPlayByNameInTheirCategoryUnderTheDialogueMix) {
  SoundScene scene;
  SoundManager& sounds = scene.sounds();
  DialogueSoundController& dialogue = sounds.dialogueSoundController();
  host::AudioMixer& mixer = *sounds.audioMixer;

  // An unknown name gives an empty handle and a log line, and no dialogue source starts.
  EXPECT_FALSE(dialogue.PlayDialog("nobody_says_this"));
  EXPECT_TRUE(scene.host().Logged("AudioClip not found: nobody_says_this"));
  EXPECT_FALSE(dialogue.PlayDialog("../Music/menu")) << "a name left the dialogue folder";
  EXPECT_FALSE(sounds.IsPlayingCategory(SoundCategory::Dialogue));

  dialogue.DialogStarted(false);
  const host::ClipHandle voice = dialogue.PlayDialog("1lvl_01");
  // An empty handle would make the checks on playing and stopping say nothing.
  ASSERT_TRUE(voice);
  EXPECT_TRUE(sounds.IsPlaying(voice, SoundCategory::Dialogue));
  EXPECT_EQ(mixer.currentSnapshot(), "GameMainDialog");
  dialogue.StopDialog(voice);
  EXPECT_FALSE(sounds.IsPlayingCategory(SoundCategory::Dialogue));
  // The dialogue began with false and ends with true, so the mix returned to follows the flag
  // given at the end and not the one from the start.
  dialogue.DialogFinished(true);
  EXPECT_EQ(mixer.currentSnapshot(), "GameBoss");
}

TEST(EventSoundsTest, ThePauseMenusEffectsSwitchSilencesVoicesButNotTheMusic) {
  SoundScene scene(true, 1, true);
  ASSERT_TRUE(scene.RunUntil([] { return LevelPlayManager::Instance().currentState == LevelPlayState::playing; }, 3600));
  SoundManager& sounds = scene.sounds();
  // Lets the stage's own opening lines run out first, so the speech that the switch has to silence
  // is the one started next.
  ASSERT_TRUE(scene.RunUntil([&] { return !sounds.IsPlayingCategory(SoundCategory::Speech); }, 600));
  ASSERT_GE(sounds.speechSoundController().LevelStart(), 0);
  ASSERT_TRUE(sounds.dialogueSoundController().PlayDialog("1lvl_02"));
  sounds.enemySoundController().GunShot();
  HUDManager& hud = HUDManager::Instance();
  ASSERT_TRUE(hud.pauseMenuPanel);
  PauseMenuManager* pause = hud.pauseMenuPanel->GetComponent<PauseMenuManager>();
  ASSERT_NE(pause, nullptr);
  pause->SfxButtonPressed(false);
  // Voices and effects must all stop together; the music is checked separately below.
  for (SoundCategory c : {SoundCategory::Speech, SoundCategory::Dialogue, SoundCategory::Enemy, SoundCategory::Ambient})
    EXPECT_FALSE(sounds.IsPlayingCategory(c)) << SoundCategoryName(c);
  EXPECT_TRUE(sounds.musicController().IsGameMusicPlaying());
  // The switch must also hold back lines requested later, not only stop those already playing.
  sounds.speechSoundController().HotReload();
  EXPECT_FALSE(sounds.IsPlayingCategory(SoundCategory::Speech)) << "a line was heard with effects off";
  // Two frames pass before the measurement, so the remains of the stopped sounds are not taken for
  // music.
  scene.host().Frames(2);
  const int from = scene.NowFrame();
  scene.host().Seconds(1.0);
  // Measures the captured mix itself, since a source that counts as playing could still be
  // inaudible.
  EXPECT_GT(scene.capture().Rms(from, scene.NowFrame()), 0.01) << "the music went quiet too";
}

TEST(EventSoundsTest, MusicSwitchedOnInThePauseMenuIsHeardAtTheStagesLevel) {
  // A stage started with the music off, then the pause menu's music switch turned on.
  SoundScene scene(true, 1, false);
  SoundManager& sounds = scene.sounds();
  MusicController& music = sounds.musicController();
  ASSERT_FALSE(music.IsGameMusicPlaying());
  ASSERT_TRUE(sounds.audioMixer->TransitionTo("Menu", 0.0f));  // coming from the menu
  // Entering the stage with the music off starts no clip but still has to move the mixer to the
  // stage's levels. Otherwise music switched on later would play at the level of the menu mix set
  // above.
  music.OnGameEnter();
  EXPECT_FALSE(music.IsGameMusicPlaying());
  // Leaves the mix time to change over before the switch is pressed.
  scene.host().Seconds(1.0);
  HUDManager::Instance().pauseMenuPanel->GetComponent<PauseMenuManager>()->MusicButtonPressed(true);
  EXPECT_TRUE(music.IsGameMusicPlaying());
  EXPECT_TRUE(ProfileManager::Instance().Profile().musicEnabled);
  EXPECT_GT(sounds.audioMixer->GetFloat("GameMainMusicVolume").value(), -20.0f) << "the pair plays unheard";
}

TEST(EventSoundsTest, TheBossStageTurnsToTheBossMixWhenTheBossArrives) {
  SoundScene scene(true, 5, true);
  AutoPlayerOptions options;
  options.skill = 1.0f;
  AutoPlayer player(scene.host(), options);
  // The universe manager may not exist yet, and its list can hold empty references, so only a boss
  // that is really there counts.
  const auto bossHere = [] {
    const UniverseManager* universe = UniverseManager::TryInstance();
    if (universe == nullptr) return false;
    for (const auto& boss : universe->bossObjects)
      if (boss) return true;
    return false;
  };
  host::AudioMixer& mixer = *scene.sounds().audioMixer;
  // Game over ends the wait too, so a lost stage fails at once and does not run through all 36,000
  // frames.
  ASSERT_TRUE(scene.RunUntil([&] { return bossHere() || LevelPlayManager::Instance().currentState == LevelPlayState::gameover; },
                             60 * 600));
  ASSERT_TRUE(bossHere()) << "the stage ended before its boss";
  // The boss music takes over with the boss wave's second step, 2 s after the boss comes in.
  EXPECT_EQ(mixer.currentSnapshot(), "GameMain");
  // 180 frames are 3 s: the 2 s until the boss wave's second step and one more to spare.
  ASSERT_TRUE(scene.RunUntil([&] { return mixer.currentSnapshot() == "GameBoss"; }, 60 * 3)) << mixer.currentSnapshot();
  // Half a second lets the change between the two mixes finish before the levels are read. Both
  // pieces belong to the game music, so the main one must have dropped almost to silence while the
  // boss one is up.
  scene.host().Seconds(0.5);
  EXPECT_TRUE(bossHere());
  EXPECT_GT(mixer.GetFloat("GameBossMusicVolume").value(), -10.0f);
  EXPECT_LT(mixer.GetFloat("GameMainMusicVolume").value(), -70.0f);
  EXPECT_TRUE(scene.sounds().musicController().IsGameMusicPlaying());
}

}  // namespace
}  // namespace vexa
