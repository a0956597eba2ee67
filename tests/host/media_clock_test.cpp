/*
 * Checks sound and video playback against a clock that tests advance by hand, one frame at a time.
 * Expected lengths are frame counts at sixty frames to a second, so a one-second clip ends after
 * 60 frames. Several tests lower the game's time scale on purpose, because clips, mixer
 * transitions and videos must run on real time and ignore it. The clip tests write small WAV files
 * under the host's temporary directory and read back the length derived from their headers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_clip.h"
#include "host/audio_mixer.h"
#include "host/audio_source.h"
#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/resources.h"
#include "host/routine.h"
#include "host/test_host.h"
#include "host/video_player.h"

namespace vexa::host {
namespace {

// Reads the current engine, so a TestHost must be alive. The count starts with the host, which
// lets tests compare it directly with absolute frames such as 160.
int Frame() { return Engine::Current().time().frameCount(); }

// Steps frame by frame and answers the first frame at whose end `done` holds (or -1).
template <class Pred>
int FrameWhen(TestHost& host, int maxFrames, Pred done) {
  // The frame is stepped before the test of `done`, so a condition that already holds is still
  // reported one frame later. The result is the absolute frame count, not the number of steps;
  // callers that want a duration subtract their own start.
  for (int i = 0; i < maxFrames; ++i) {
    host.Frames(1);
    if (done()) return Frame();
  }
  return -1;
}

// Member order matters: the host is built first because creating the object needs its engine, and
// it is destroyed last.
struct SourceFixture {
  TestHost host;
  AudioSource& source = GameObject::Create("Speech").AddComponent<AudioSource>();
  std::shared_ptr<const AudioClip> second = AudioClip::Make("line", 1.0f, 44100);
};

TEST(AudioSourceTest, PlaysForItsLengthOverPitchOfRealTimeWhateverTheTimeScale) {
  struct Case {
    float pitch;
    int framesToEnd;
  };
  // The expected count is 60 divided by the size of the pitch: 60 / 2 = 30 and 60 / 0.5 = 120. A
  // negative pitch lasts as long as its positive counterpart. If the 0.25 time scale leaked in,
  // pitch 1 would take 240 frames instead of 60.
  for (Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}, Case{-1.0f, 60}}) {
    SourceFixture f;
    f.host.time().SetTimeScale(0.25f);  // adrenaline slows the game, not the sound
    f.source.SetClip(f.second);
    f.source.SetPitch(c.pitch);
    f.host.Frames(1);
    int start = Frame();
    f.source.Play();  // between frames: the next frame is its first
    int stopped = FrameWhen(f.host, 400, [&] { return !f.source.isPlaying(); });
    EXPECT_EQ(stopped - start, c.framesToEnd) << "pitch " << c.pitch;
    EXPECT_EQ(f.source.timeSamples(), 0) << "rewound at the end";
  }
}

TEST(AudioSourceTest, SamplePositionsAdvancePauseHoldsThemAndAWrittenPositionIsWherePlayResumes) {
  SourceFixture f;
  f.source.SetClip(f.second);
  f.source.Play();
  f.host.Frames(30);
  // 30 frames are half a second, and 0.5 * 44100 = 22050 samples.
  EXPECT_EQ(f.source.timeSamples(), 22050);
  EXPECT_NEAR(f.source.time(), 0.5f, 1e-4);
  f.source.Pause();
  EXPECT_FALSE(f.source.isPlaying());
  f.host.Frames(100);
  EXPECT_EQ(f.source.timeSamples(), 22050);
  f.source.UnPause();
  // An absolute frame: 30 played, 100 paused, then the remaining half second of 30, which makes
  // 160. The paused frames pass on the clock without using up any of the clip.
  EXPECT_EQ(FrameWhen(f.host, 100, [&] { return !f.source.isPlaying(); }), 160);

  // The music's resume: the position saved before, written back, then Play.
  f.source.SetTimeSamples(33075);  // 0.75 s
  f.source.Play();
  // Starting at 0.75 s leaves 0.25 s of the clip, which is 15 frames.
  EXPECT_EQ(FrameWhen(f.host, 100, [&] { return !f.source.isPlaying(); }), 160 + 15);
  f.source.SetTimeSamples(1 << 30);
  EXPECT_EQ(f.source.timeSamples(), f.second->samples());  // clamped to the clip

  // Stop rewinds, a loop wraps, disabling stops.
  f.source.Play();
  f.host.Frames(10);
  f.source.Stop();
  EXPECT_EQ(f.source.timeSamples(), 0);
  f.source.SetLoop(true);
  f.source.Play();
  // 90 frames are 1.5 s, so the one-second clip has wrapped once and stands at 0.5 s.
  f.host.Frames(90);
  EXPECT_TRUE(f.source.isPlaying());
  EXPECT_NEAR(f.source.time(), 0.5f, 1e-4);
  f.source.SetEnabled(false);
  EXPECT_FALSE(f.source.isPlaying());
  f.source.SetEnabled(true);

  // A pitch change halfway keeps the position and plays the rest at the new rate.
  f.source.SetLoop(false);
  // The loop was at 0.5 s when the source was disabled. Reaching 22050 after 30 more frames shows
  // that this Play began at zero, not at the old position.
  f.source.Play();
  f.host.Frames(30);
  f.source.SetPitch(2.0f);
  EXPECT_EQ(f.source.timeSamples(), 22050);
  int changed = Frame();
  // The remaining 0.5 s at double pitch takes 0.25 s, so 15 frames. Applying the new pitch to the
  // whole clip from its start would give a different end.
  EXPECT_EQ(FrameWhen(f.host, 100, [&] { return !f.source.isPlaying(); }) - changed, 15);

  // Without a clip nothing plays, and it says so.
  f.source.SetClip(nullptr);
  f.source.Play();
  EXPECT_FALSE(f.source.isPlaying());
  EXPECT_TRUE(f.host.Logged("Play without a clip", LogLevel::Warning));
}

// A dialogue: each line plays and the sequence waits the clip's length of real time.
Routine SpeakLines(AudioSource* source, std::vector<std::shared_ptr<const AudioClip>> lines, std::vector<bool>* overlaps) {
  // The list is taken by value so that it lives in the coroutine's own frame across the waits. The
  // source and the result vector are plain pointers and must outlive the routine.
  for (const auto& line : lines) {
    // Sampled before the clip is replaced, so it tells whether the previous line was still
    // sounding.
    overlaps->push_back(source->isPlaying());
    source->SetClip(line);
    source->Play();
    co_await WaitRealtime(line->length());
  }
}

TEST(AudioSourceTest, ASequenceThatWaitsTheClipLengthNeverFindsTheLastLineStillPlaying) {
  SourceFixture f;
  f.host.time().SetTimeScale(0.5f);
  Behaviour& dialogue = f.source.gameObject().AddComponent<Behaviour>();
  std::vector<bool> overlaps;
  // The lengths are 30, 78, 21 and 48 frames, 2.95 s together, well inside the 4 s run below. 1.3
  // and 0.35 have no exact float value, so the wait and the end of playback must round to agreeing
  // frames or an overlap is recorded.
  std::vector<std::shared_ptr<const AudioClip>> lines = {AudioClip::Make("a", 0.5f), AudioClip::Make("b", 1.3f),
                                                         AudioClip::Make("c", 0.35f), AudioClip::Make("d", 0.8f)};
  f.host.Frames(1);
  dialogue.StartRoutine(SpeakLines(&f.source, lines, &overlaps));
  f.host.Seconds(4.0);
  // Comparing with four entries also proves that the sequence reached its last line.
  EXPECT_EQ(overlaps, std::vector<bool>(4, false));
  EXPECT_EQ(f.source.playCount(), 4);
  EXPECT_EQ(f.source.lastPlayedClip(), "d");
}

TEST(AudioSourceTest, OneShotsCountAsPlayingForTheirLength) {
  SourceFixture f;
  // No clip was set on the source: a one-shot brings its own, and 0.25 s is 15 frames.
  f.source.PlayOneShot(AudioClip::Make("NoAmmo", 0.25f));
  EXPECT_TRUE(f.source.isPlaying());
  EXPECT_EQ(FrameWhen(f.host, 60, [&] { return !f.source.isPlaying(); }), 15);
  // At double pitch a half-second one-shot is over as soon.
  f.source.SetPitch(2.0f);
  f.source.PlayOneShot(AudioClip::Make("NoAmmo", 0.5f));
  EXPECT_TRUE(f.source.isPlaying());
  // Absolute again: 15 frames from the first one-shot plus 0.5 s / 2 = 15 for this one.
  EXPECT_EQ(FrameWhen(f.host, 60, [&] { return !f.source.isPlaying(); }), 30);
}

// Writes a minimal PCM WAV file with 16-bit samples: a 44-byte header, then `dataBytes` of
// silence. `dataBytes` should be a multiple of the channel count times two, so that it holds whole
// sample frames.
void WriteWav(const std::filesystem::path& file, uint32_t rate, uint16_t channels, uint32_t dataBytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // Bytes go out lowest first, as RIFF requires, whatever the byte order of the machine running
  // the test.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
  out << "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  u32(36 + dataBytes);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  // Bytes per second: for 22050 Hz stereo, 22050 * 2 * 2 = 88200.
  u32(rate * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out << "data";
  u32(dataBytes);
  out << std::string(dataBytes, '\0');
}

TEST(AudioClipTest, LoadsByResourcePathWithTheLengthFromTheWavHeaderAndIsAbsentWhenMissing) {
  TestHost host;
  std::filesystem::path root = host.tempDir() / "data";
  // 22050 * 4 * 3 / 2 = 132300 bytes. At 4 bytes per stereo frame that is 33075 frames, or 1.5 s;
  // samples() below counts frames, not the 66150 single values of both channels.
  WriteWav(root / "SFX/Sound/Speech/Dialogs/jack_01.wav", 22050, 2, 22050 * 4 * 3 / 2);  // 1.5 s stereo
  std::filesystem::create_directories(root / "SFX/Broken");
  // Begins like a WAV file but has no format or data chunk, so loading must fail even though the
  // file exists.
  std::ofstream(root / "SFX/Broken/noise.wav") << "RIFF....WAVEjunk";
  Resources resources(root);
  // A registered clip has its length and rate given directly; no file is written for it here.
  resources.RegisterClip("SFX/Sound/Music/menu", 90.0f, 48000);

  auto clip = AudioClip::Load(resources, "SFX/Sound/Speech/Dialogs/jack_01");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "jack_01");
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 33075);
  auto music = AudioClip::Load(resources, "SFX/Sound/Music/menu");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->samples(), 90 * 48000);
  // The third path leaves the root and comes back to a name that is registered, yet it must be
  // refused.
  for (const char* missing : {"SFX/Sound/Speech/Dialogs/jack_99", "SFX/Broken/noise", "../data/SFX/Sound/Music/menu", ""})
    EXPECT_FALSE(AudioClip::Load(resources, missing)) << missing;
  EXPECT_THROW(AudioClip("bad", 1.0f, 0), std::invalid_argument);
}

TEST(AudioMixerTest, SnapshotsMoveTheirParametersOverRealTimeAndAGameSetParameterIsLeftAlone) {
  TestHost host;
  auto mixer = AudioMixer::Create("Main");
  mixer->AddParameter("MenuSoundsVolume", 0.0f).AddParameter("GameSoundsVolume", 0.0f).AddParameter("SoundGroup1SendReverb", -80.0f);
  mixer->AddSnapshot("menu").Set("GameSoundsVolume", -80.0f).Set("SoundGroup1SendReverb", -80.0f);
  mixer->AddSnapshot("boss").Set("GameSoundsVolume", -10.0f).Set("SoundGroup1SendReverb", 0.0f);
  EXPECT_THROW(mixer->AddSnapshot("bad").Set("Nope", 0.0f), std::invalid_argument);
  // An unknown name throws while a snapshot is being set up, but at run time it is only reported
  // through the return value.
  EXPECT_FALSE(mixer->SetFloat("Nope", 1.0f));
  EXPECT_FALSE(mixer->GetFloat("Nope").has_value());
  EXPECT_FALSE(mixer->TransitionTo("nowhere", 1.0f));

  mixer->FindSnapshot("menu")->TransitionTo(0.0f);  // at once
  EXPECT_FLOAT_EQ(*mixer->GetFloat("GameSoundsVolume"), -80.0f);
  host.time().SetTimeScale(0.5f);
  mixer->FindSnapshot("boss")->TransitionTo(1.0f);
  // The target counts as current from the start of the transition, not from its end.
  EXPECT_EQ(mixer->currentSnapshot(), "boss");
  host.Frames(30);
  // Halfway the amplitude is halfway: -80 to -10 dB is 0 to 0.316, so 0.158 (-16 dB); -80 to 0 dB
  // is half amplitude (-6 dB). Halfway in decibels (-45, -40) would be a loudness hole.
  EXPECT_NEAR(*mixer->GetFloat("GameSoundsVolume"), -16.02f, 0.05f);
  EXPECT_NEAR(*mixer->GetFloat("SoundGroup1SendReverb"), -6.02f, 0.05f);
  // The settings screen sets a volume: from then on snapshots leave it alone.
  EXPECT_TRUE(mixer->SetFloat("GameSoundsVolume", -20.0f));
  // These frames complete the one-second transition, which ran for 60 frames in spite of the
  // halved time scale.
  host.Frames(30);
  EXPECT_FALSE(mixer->transitioning());
  float v = 0;
  EXPECT_TRUE(mixer->GetFloat("GameSoundsVolume", v));
  EXPECT_FLOAT_EQ(v, -20.0f);
  EXPECT_FLOAT_EQ(*mixer->GetFloat("SoundGroup1SendReverb"), 0.0f);
  mixer->TransitionTo("menu", 0.5f);
  host.Frames(30);
  EXPECT_FLOAT_EQ(*mixer->GetFloat("GameSoundsVolume"), -20.0f);
  // Giving the parameter back to the snapshots applies the current one's value at once, without a
  // frame in between.
  EXPECT_TRUE(mixer->ClearFloat("GameSoundsVolume"));
  EXPECT_FLOAT_EQ(*mixer->GetFloat("GameSoundsVolume"), -80.0f);
  EXPECT_FLOAT_EQ(*mixer->GetFloat("MenuSoundsVolume"), 0.0f);  // in no snapshot: untouched
}

struct Splash : Behaviour {
  std::vector<int> ends;
};

TEST(VideoPlayerTest, EndsAfterItsLengthOfRealTimeAndTellsLiveListenersOnce) {
  TestHost host;
  host.time().SetTimeScale(0.5f);
  GameObject& screen = GameObject::Create("Video");
  VideoPlayer& video = screen.AddComponent<VideoPlayer>();
  Splash& splash = screen.AddComponent<Splash>();
  Splash& gone = GameObject::Create("Gone").AddComponent<Splash>();
  video.SetClip("splash", 2.0f);
  video.AddLoopPointReachedListener(splash, [&splash](VideoPlayer& v) {
    // A video that does not loop must already read as stopped when its listeners are called.
    EXPECT_TRUE(v.isLooping() || !v.isPlaying());
    splash.ends.push_back(Frame());
  });
  std::vector<int> goneEnds;  // outside the destroyed object, which is freed at the end of its frame
  video.AddLoopPointReachedListener(gone, [&goneEnds](VideoPlayer&) { goneEnds.push_back(Frame()); });
  GameObject::Destroy(gone.gameObject());
  video.Play();
  host.Frames(200);
  // Two seconds are 120 frames; had the halved time scale counted, no end would have come within
  // the 200 frames run.
  EXPECT_EQ(splash.ends, std::vector<int>{120});
  EXPECT_TRUE(goneEnds.empty());
  EXPECT_FALSE(video.isPlaying());
  EXPECT_EQ(video.endCount(), 1);

  // Played again it starts over; a looping video goes on and tells at every end.
  video.SetLooping(true);
  video.Play();
  host.Frames(240);
  EXPECT_TRUE(video.isPlaying());
  // Four seconds hold two ends of the looping video, added to the one counted before.
  EXPECT_EQ(video.endCount(), 3);
}

}  // namespace
}  // namespace vexa::host
