/*
 * Plays the splash as one coroutine that Start launches: the set images are made transparent, each
 * is faded in and out in turn, and the video closes the sequence. The ways out meet in Leave,
 * which left_ lets through once. A skipped splash gets there by raising skip_, which Update turns
 * into the call.
 */
#include "fx/splash_player.h"

#include <string>

#include "config/scene_loader.h"
#include "host/canvas_group.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/log.h"
#include "host/video_player.h"
#include "services/analytics.h"

namespace vexa {

void SplashPlayer::Start() { StartRoutine(Sequence()); }

// A card with an opacity group fades as a whole (its texts with it); a bare image by its colour.
float SplashPlayer::Opacity(const host::Image& image) {
  if (auto* group = image.gameObject().GetComponent<host::CanvasGroup>()) return group->alpha();
  return image.alpha();
}

void SplashPlayer::SetOpacity(host::Image& image, float alpha) {
  if (auto* group = image.gameObject().GetComponent<host::CanvasGroup>()) {
    group->SetAlpha(alpha);
  } else {
    image.SetAlpha(alpha);
  }
}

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
  // Hidden before the first fade, or images later in the list would show while earlier ones play.
  for (const auto& image : splashImages) {
    if (image) SetOpacity(*image, 0.0f);
  }
  for (const auto& ref : splashImages) {
    host::Image* image = ref.get();
    if (image == nullptr) continue;
    auto get = [image] { return Opacity(*image); };
    auto set = [image](float alpha) { SetOpacity(*image, alpha); };
    engine.tweens().To(get, set, 1.0f, fadeInTime).SetLink(*image);
    // The wait runs alongside the fade, not after it: with the defaults, 3.0 covers 1.0 of fading
    // and 2.0 fully shown, then another 3.0 covers 1.5 of fading and 1.5 empty.
    co_await host::Wait(splashImageTime);
    engine.tweens().To(get, set, 0.0f, fadeOutTime).SetLink(*image);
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
  // Set before the lookup, so a missing switcher is logged once and later calls return early.
  left_ = true;
  SceneLoader* scenes = host::Engine::Current().services().Find<SceneLoader>();
  if (scenes == nullptr) {
    host::LogError("No scene switcher: the splash cannot leave");
    return;
  }
  const GameSceneType next = skipMenu ? GameSceneType::Level : GameSceneType::Menu;
  scenes->SetCurrentSceneType(next);
  scenes->LoadScene(next, false);
}

}  // namespace vexa
