// The mixer's cost: 32 voices playing at mixed pitches into three groups, one with the reverb send,
// through the limiter, one frame (800 samples, 1/60 s) at a time. "core_share" is the share of one
// core the mix takes per second of sound; the goal is under 1 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/host/quiet_engine_config.h"
#include "host/audio_clip.h"
#include "host/audio_mix.h"
#include "host/audio_mixer.h"
#include "host/audio_source.h"
#include "host/engine.h"
#include "host/game_object.h"

namespace {

using namespace vexa::host;

// Fills a clip with repeatable pseudo-random samples from a xorshift generator, so each run mixes
// the same data. The state must not start at zero, since the shifts would then yield zeros
// forever.
std::shared_ptr<const AudioClip> Noise(int seed, float seconds, int rate, int channels) {
  AudioPcm pcm;
  pcm.channels = channels;
  pcm.frequency = rate;
  uint32_t x = 2463534242u + static_cast<uint32_t>(seed);
  // Whole frames are counted before multiplying by the channels, so the last frame is complete: 4
  // s at 44100 Hz in stereo gives 176400 frames and 352800 samples.
  const int n = static_cast<int>(seconds * rate) * channels;
  pcm.samples.resize(static_cast<size_t>(n));
  for (auto& s : pcm.samples) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The shift keeps the top 14 bits, 0 to 16383, which fits int16_t without wrapping.
    s = static_cast<int16_t>(x >> 18);
  }
  return AudioClip::FromPcm("noise", std::move(pcm));
}

void BM_Mix32Voices(benchmark::State& state) {
  Engine engine(QuietConfig());
  auto mixer = AudioMixer::Create("Main");
  mixer->AddParameter("Menu", 0).AddParameter("Game", -3).AddParameter("Send", -6);
  mixer->AddGroup("MenuSounds", "Menu").AddGroup("GameSounds", "Game", "Send").AddGroup("Music");
  const char* groups[] = {"MenuSounds", "GameSounds", "Music"};
  std::vector<std::shared_ptr<const AudioClip>> clips = {Noise(1, 2.0f, 48000, 1), Noise(2, 3.0f, 24000, 1),
                                                          Noise(3, 4.0f, 44100, 2)};
  // Clip and group both cycle by three, so a group's voices share one clip: the stereo one goes to
  // Music. Looping keeps all 32 voices sounding after the short clips would have ended.
  for (int i = 0; i < 32; ++i) {
    auto& s = GameObject::Create("Voice").AddComponent<AudioSource>();
    s.SetClip(clips[static_cast<size_t>(i) % clips.size()]);
    s.SetOutputGroup(groups[i % 3]);
    s.SetLoop(true);
    s.SetPitch(0.75f + 0.05f * static_cast<float>(i % 12));  // 0.75 to 1.3
    s.SetPanStereo(-1.0f + 2.0f * static_cast<float>(i) / 31.0f);
    s.Play();
  }
  AudioMix mix(engine);
  std::vector<float> block(800 * 2);
  const std::vector<std::weak_ptr<AudioMixer>> mixers = {mixer};
  double spent = 0;
  long frames = 0;
  for (auto _ : state) {
    // The step stays outside the clock, so the two counters cover Render alone, while the
    // benchmark's own time includes both.
    engine.Step(1.0f / 60.0f);
    const auto start = std::chrono::steady_clock::now();
    mix.Render(block.data(), 800, mixers);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(block.data());
    ++frames;
  }
  // frames / 60.0 is the seconds of sound mixed: 600 frames are 10 s, so 0.05 s spent gives 0.5 %.
  state.counters["core_share_percent"] = 100.0 * spent / (frames / 60.0);
  state.counters["us_per_frame"] = 1e6 * spent / static_cast<double>(frames);
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMicrosecond);

}  // namespace
