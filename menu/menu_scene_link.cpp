#include "menu/menu_scene_link.h"

#include "config/scene_loader.h"
#include "host/engine.h"
#include "host/log.h"

namespace vexa {
namespace {

SceneLoader* Loader() {
  host::Engine* engine = host::Engine::TryCurrent();
  return engine ? engine->services().Find<SceneLoader>() : nullptr;
}

}  // namespace

bool MenuSceneLink::IsLoadingScene() {
  if (const SceneLoader* loader = Loader()) return loader->IsLoadingScene();
  // Without the switcher a load goes straight to the host.
  host::Engine* engine = host::Engine::TryCurrent();
  return engine != nullptr && engine->scenes().loadPending();
}

// The return-from-stage mark lives with the scene switcher, which outlives every scene.
bool MenuSceneLink::WasPlayed() {
  const SceneLoader* switcher = Loader();
  return switcher != nullptr && switcher->WasPlayed();
}

bool MenuSceneLink::ReturnFromStage() {
  SceneLoader* switcher = Loader();
  if (!switcher) {
    host::LogError("No scene switcher: cannot return to the menu");
    return false;
  }
  if (switcher->IsLoadingScene()) return false;
  switcher->MarkPlayed();
  switcher->LoadScene(GameSceneType::Menu);
  return true;
}

}  // namespace vexa
