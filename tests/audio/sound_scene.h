// The real scenes started headless with a capture of the mix from the first frame on, and the few
// helpers the sound tests share: the sound manager, the pools, clips by resource path.
#pragma once

#include <cmath>
#include <functional>
#include <memory>

#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "config/game_scene_type.h"
#include "host/audio_clip.h"
#include "host/media_system.h"
#include "host/test_host.h"
#include "profile/profile_manager.h"
#include "scenes/game_scenes.h"
#include "tests/audio/audio_capture.h"
#include "tests/scenes/offline_game_options.h"

namespace vexa::testing {

class SoundScene {
 public:
  // Without `music` the tracks are stopped once the scene is in and the music switched off, so what
  // is measured is the effects alone. `beforeStart` runs before the first scene loads (a test that
  // restarts the game puts the previous run's profile in place there).
  explicit SoundScene(bool skipMenu = false, std::optional<int> stage = std::nullopt, bool music = false,
                      const std::function<void(host::TestHost&)>& beforeStart = {})
      : host_(Options()) {
    if (beforeStart) beforeStart(host_);
    host::MediaSystem::Of(host_).AddAudioSink(capture_);
    scenes::RegisterGameScenes(host_, OfflineGameOptions(true, skipMenu, stage));
    host_.scenes().LoadScene(kSplashSceneIndex);
    // Until the first real scene is in: objects a test makes before that would go with the splash.
    const int wanted = skipMenu ? kLevelSceneIndex : kMenuSceneIndex;
    RunUntil([this, wanted] {
      const ProfileManager* p = ProfileManager::TryInstance();
      return SoundManager::TryInstance() != nullptr && p != nullptr && p->profileReady() &&
             host_.scenes().activeScene().buildIndex == wanted;
    }, 900);
    if (!music) {
      sounds().SetMusicEnabled(false);
      sounds().musicController().StopMenuMusic();
      sounds().musicController().StopGameMusic();
    }
    host_.Frames(2);
  }

  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) host_.Frames(1);
    return done();
  }

  SoundManager& sounds() { return SoundManager::Instance(); }
  host::ClipHandle Clip(std::string_view path) { return host_.resources().Clip(path); }
  host::TestHost& host() { return host_; }
  AudioCapture& capture() { return *capture_; }
  // The frame of the mix that the clock is at now: a sound started in this frame begins here.
  int NowFrame() { return static_cast<int>(std::llround(host_.time().unscaledTime() * 48000.0)); }

 private:
  static host::TestHostOptions Options() {
    host::TestHostOptions o;
    o.screenWidth = 720;
    o.screenHeight = 1280;
    return o;
  }
  host::TestHost host_;
  std::shared_ptr<AudioCapture> capture_ = std::make_shared<AudioCapture>();
};

// A steady sine as a clip, for measuring gains.
inline std::shared_ptr<const host::AudioClip> Tone(float frequency, float seconds, float amplitude = 0.5f) {
  host::AudioPcm pcm;
  pcm.channels = 1;
  pcm.frequency = 48000;
  const int n = static_cast<int>(seconds * 48000);
  for (int i = 0; i < n; ++i)
    pcm.samples.push_back(static_cast<int16_t>(32767.0 * amplitude * std::sin(2.0 * M_PI * frequency * i / 48000.0)));
  return host::AudioClip::FromPcm("tone", std::move(pcm));
}

}  // namespace vexa::testing
