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
template <class L>
bool ReadWasPlayed(const L& loader) {
  if constexpr (requires { loader.WasPlayed(); }) {
    return loader.WasPlayed();
  } else {
    return false;
  }
}

template <class L>
bool MarkWasPlayed(L& loader) {
  if constexpr (requires { loader.SetWasPlayed(true); }) {
    loader.SetWasPlayed(true);
    return true;
  } else {
    return false;
  }
}

bool MenuSceneLink::WasPlayed() {
  const SceneLoader* loader = Loader();
  return loader != nullptr && ReadWasPlayed(*loader);
}

bool MenuSceneLink::ReturnFromStage() {
  SceneLoader* loader = Loader();
  if (!loader) {
    host::LogError("No scene switcher: cannot return to the menu");
    return false;
  }
  if (loader->IsLoadingScene()) return false;
  if (!MarkWasPlayed(*loader)) host::LogWarning("The scene switcher keeps no return-from-stage mark");
  loader->LoadScene(GameSceneType::Menu);
  return true;
}

}  // namespace vexa
