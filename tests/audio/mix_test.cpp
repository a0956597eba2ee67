// The mix as recorded: crossfades keep their loudness, pitch changes the length, and a burst of
// explosions stays under full scale.
#include <gtest/gtest.h>

#include <cmath>

#include "host/audio_mix.h"
#include "host/audio_mixer.h"
#include "host/audio_source.h"
#include "host/game_object.h"
#include "tests/audio/sound_scene.h"

namespace vexa {
namespace {

using testing::SoundScene;

// These tests drive the sound system through a headless scene and judge it by the samples it
// recorded. A sound is started, the host's clock is advanced, and the stretch of capture between
// two frame positions is measured. Positions count stereo frames at 48000 per second, so a start
// position has to be read before the clock moves on. Levels are compared as ratios in decibels.
double Db(double ratio) { return 20.0 * std::log10(ratio); }

TEST(AudioMixTest, ASnapshotCrossfadeKeepsItsLoudnessAtItsMidpoint) {
  SoundScene scene;
  host::AudioMixer& mixer = *scene.sounds().audioMixer;
  // The stage's two tracks in step, here one tone on both, so any dip is the crossfade's own.
  auto tone = testing::Tone(440.0f, 1.0f);
  for (const char* group : {"GameMainMusic", "GameBossMusic"}) {
    auto& s = host::GameObject::Create(group).AddComponent<host::AudioSource>();
    s.SetOutputGroup(group);
    s.SetClip(tone);
    // The tone lasts 1 s and the test about 3 s, so it has to loop. 440 whole cycles fit in it,
    // which leaves no jump at the seam.
    s.SetLoop(true);
    s.Play();
  }
  ASSERT_TRUE(mixer.TransitionTo("GameMain", 0.0f));
  scene.host().Seconds(0.5);
  const int mainFrom = scene.NowFrame() - 4800;
  const double main = scene.capture().Rms(mainFrom, scene.NowFrame());
  ASSERT_TRUE(mixer.TransitionTo("GameBoss", 2.0f));
  // The 0.1 s window opens at 0.95 s of a 2 s fade, so it is centred on the midpoint.
  scene.host().Seconds(0.95);
  const int midFrom = scene.NowFrame();
  scene.host().Seconds(0.1);
  const double mid = scene.capture().Rms(midFrom, scene.NowFrame());
  scene.host().Seconds(1.5);
  const double boss = scene.capture().Rms(scene.NowFrame() - 4800, scene.NowFrame());
  ASSERT_GT(main, 0.01);
  // Tracks in step add by amplitude: two gains of 0.5 give 0 dB, while two of 0.1 give 0.2, about
  // -14 dB, and fail.
  EXPECT_NEAR(Db(mid / main), 0.0, 3.0);
  EXPECT_NEAR(Db(mid / boss), 0.0, 3.0);
  EXPECT_NEAR(Db(boss / main), 0.0, 0.5);
}

TEST(AudioMixTest, PitchTwoHalvesAClipsLengthInTheRecording) {
  SoundScene scene;
  SoundManager& sounds = scene.sounds();
  const host::ClipHandle clip = scene.Clip("Audio/Menu/level_failed");
  ASSERT_TRUE(clip);
  auto heard = [&](float pitch) {
    const int from = scene.NowFrame();
    sounds.Play(clip, SoundCategory::Menu, {}, pitch);
    // The extra 0.3 s lets the clip end before the next call, so two playbacks never share a
    // window.
    scene.host().Seconds(clip.length / pitch + 0.3);
    testing::AudioCapture part;
    // Samples are interleaved left and right, so frame `from` starts at index 2 * `from`.
    part.samples.assign(scene.capture().samples.begin() + 2 * from, scene.capture().samples.end());
    const int first = part.FirstAbove(0.002f), last = part.LastAbove(0.002f);
    EXPECT_GE(first, 0);
    return last - first;
  };
  const int normal = heard(1.0f);
  const int doubled = heard(2.0f);
  ASSERT_GT(normal, 48000 / 2);
  EXPECT_NEAR(static_cast<double>(doubled) / normal, 0.5, 0.02);
  EXPECT_NEAR(normal, clip.length * 48000.0, 0.1 * clip.length * 48000.0);
}

TEST(AudioMixTest, TheLimiterKeepsThirtyExplosionsUnderFullScale) {
  SoundScene scene;
  SoundManager& sounds = scene.sounds();
  const host::ClipHandle blast = scene.Clip("Audio/Battle/explosion_grenade_explosion");
  ASSERT_TRUE(blast);
  sounds.SetSFXEnabled(true);
  const SoundCategory spread[] = {SoundCategory::Weapon, SoundCategory::Enemy, SoundCategory::Boss,
                                  SoundCategory::Player, SoundCategory::Reload, SoundCategory::ShockGuns,
                                  SoundCategory::Drone, SoundCategory::Menu, SoundCategory::Adrenaline};
  for (SoundCategory c : spread)
    for (int i = 0; i < 8; ++i) sounds.Play(blast, c);
  int playing = 0;
  for (const SoundManager::Sources* pool : {&sounds.weaponSources, &sounds.enemySources, &sounds.bossSources,
                                            &sounds.playerSources, &sounds.reloadSources, &sounds.shockGunsSources,
                                            &sounds.droneSources, &sounds.menuSources, &sounds.adrenalineSources})
    for (const auto& s : *pool) playing += s->isPlaying() ? 1 : 0;
  // 72 sounds were requested, but full pools drop some; fewer than 30 playing would not be the
  // load this test is about.
  ASSERT_GE(playing, 30);
  const int from = scene.NowFrame();
  scene.host().Seconds(2.0);
  const float peak = scene.capture().Peak(from);
  // A silent or faint burst would pass the ceiling check without touching the limiter.
  EXPECT_GT(peak, 0.5f) << "the burst was not heard";
  EXPECT_LE(peak, host::AudioMix::kLimiterCeiling + 1e-4f);
  // Stays a separate check so that raising the ceiling constant to 1.0 cannot make the test pass
  // at full scale.
  EXPECT_LT(peak, 1.0f);
}

}  // namespace
}  // namespace vexa
