// The window's sound under a virtual X server: the frames' mix reaches the audio device (SDL's
// file-writing driver stands in for speakers), and without a device the window says so once and
// the game runs on silent. Skipped only when Xvfb is not installed or cannot start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "frontend/game_window.h"
#include "frontend/sdl_window_context.h"
#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/game_object.h"
#include "host/test_host.h"
#include "tests/frontend/virtual_display.h"

namespace vexa::frontend {
namespace {

namespace fs = std::filesystem;

// One second of a 440 Hz sine at 48 kHz. It holds 440 whole cycles, so looping it joins end to
// start without a jump, and its peak of 16000 is the level the device test looks for.
std::shared_ptr<const host::AudioClip> Tone() {
  host::AudioPcm pcm;
  pcm.frequency = 48000;
  for (int i = 0; i < 48000; ++i)
    pcm.samples.push_back(static_cast<int16_t>(16000 * std::sin(2 * M_PI * 440.0 * i / 48000.0)));
  return host::AudioClip::FromPcm("tone", std::move(pcm));
}

class WindowAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x_.up()) GTEST_SKIP() << x_.why();
    setenv("DISPLAY", x_.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  // The environment belongs to the process, so a driver left set here would carry over into the
  // next test.
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  VirtualDisplay x_;
};

TEST_F(WindowAudio, TheFramesMixReachesTheDevice) {
  // The process id in the name keeps test processes running at the same time from writing to one
  // file.
  const fs::path file = fs::temp_directory_path() / ("vexa-window-audio-" + std::to_string(::getpid()) + ".raw");
  // Both variables have to be in place before the window is built, because SDL reads them when
  // audio starts.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  host::TestHost host;
  auto& source = host::GameObject::Create("Tone").AddComponent<host::AudioSource>();
  source.SetClip(Tone());
  source.SetLoop(true);
  source.Play();
  {
    GameWindow window(host, {.maxFrames = 40});
    window.Run([] { return false; });
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  fs::remove(file);
  // A tenth of a second is 4800 sample frames of 8 bytes, 38400 bytes in all.
  ASSERT_GT(bytes.size(), 48000u / 10 * 8) << "the device took less than 0.1 s of sound";
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // 16000 / 32768 is about 0.488, so a peak from 0.468 to 0.508 passes; silence or a doubled mix
  // does not.
  EXPECT_NEAR(peak, 16000.0f / 32768.0f, 0.02f) << "the tone is not what the device played";
  for (const host::LogLine& line : host.logLines()) EXPECT_EQ(line.text.find("no audio device"), std::string::npos);
}

TEST_F(WindowAudio, WithoutADeviceTheGameSaysSoOnceAndRunsSilent) {
  // SDL has no driver of this name, so opening the device fails on machines with speakers too.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  host::TestHost host;
  {
    GameWindow window(host, {.maxFrames = 5});
    EXPECT_EQ(window.Run([] { return false; }), 0);
    EXPECT_EQ(window.framesRun(), 5);
  }
  int said = 0;
  for (const host::LogLine& line : host.logLines())
    if (line.text.find("no audio device") != std::string::npos) ++said;
  EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace vexa::frontend
