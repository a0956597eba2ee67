#include "fx/splash_player.h"

#include <string>

#include "battle/level/vexa_scenes_manager.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/video_player.h"
#include "services/analytics.h"

namespace vexa {

void SplashPlayer::Start() { StartRoutine(Sequence()); }

void SplashPlayer::Update() {
  if (skip_) {
    skip_ = false;
    Leave();
  }
}

host::Routine SplashPlayer::Sequence() {
  host::Engine& engine = host::Engine::Current();
  Analytics::Send("app_launch", {{"device_unique_identifier", engine.application().deviceUniqueIdentifier()}});
  if (skipSplash) {
    skip_ = true;
    co_return;
  }
  if (videoTexture) videoTexture->SetActive(false);
  for (const auto& image : splashImages) {
    if (image) image->SetAlpha(0.0f);
  }
  for (const auto& ref : splashImages) {
    host::Image* image = ref.get();
    if (image == nullptr) continue;
    auto get = [image] { return image->color(); };
    auto set = [image](host::Color c) { image->SetColor(c); };
    engine.tweens().Fade(get, set, 1.0f, fadeInTime).SetLink(*image);
    co_await host::Wait(splashImageTime);
    engine.tweens().Fade(get, set, 0.0f, fadeOutTime).SetLink(*image);
    co_await host::Wait(splashImageTime);
  }
  if (videoTexture) videoTexture->SetActive(true);
  host::VideoPlayer* video = gameObject().GetComponent<host::VideoPlayer>();
  if (video == nullptr) {
    Leave();
    co_return;
  }
  video->AddLoopPointReachedListener(*this, [this](host::VideoPlayer&) { Leave(); });
  video->Play();
}

void SplashPlayer::Leave() {
  if (left_) return;
  left_ = true;
  VEXAScenesManager& scenes = VEXAScenesManager::Instance();
  const GameSceneType next = skipMenu ? GameSceneType::Level : GameSceneType::Menu;
  scenes.SetCurrentSceneType(next);
  scenes.LoadScene(next, false);
}

}  // namespace vexa
