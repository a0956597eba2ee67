/*
 * Runs each scene switch as one coroutine. LoadScene records the requested type and starts
 * LoadSequence, which raises the loading screen, sets the hint, waits, loads the scene and lowers
 * the screen again. loadingScene_ is true from the start of that sequence until the load is done,
 * and LoadScene turns requests away on it. Awake offers the object to the engine as its
 * SceneLoader service, and OnDestroy withdraws it.
 */
#include "switching/vexa_scenes_manager.h"

#include "host/audio_listener.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/text.h"
#include "profile/profile_manager.h"

namespace vexa {

void VEXAScenesManager::Awake() {
  host::Engine& engine = host::Engine::Current();
  host::GameObject::DontDestroyOnLoad(gameObject());
  // A second copy of the loading screen arrived with a scene: the first one stays in charge.
  if (host::GameObject::FindGameObjectsWithTag(kLoadingTag).size() > 1) {
    if (persistentCanvas) host::GameObject::Destroy(*persistentCanvas);
    // The emptied reference makes the block below skip the canvas just given up.
    persistentCanvas.Reset();
  }
  if (persistentCanvas) {
    host::GameObject::DontDestroyOnLoad(*persistentCanvas);
    persistentCanvas->SetActive(false);
  }
  // The engine does not own the service, so OnDestroy has to take it out. A second copy finds the
  // slot filled and leaves it alone.
  if (engine.services().Find<SceneLoader>() == nullptr) engine.services().RegisterUnowned<SceneLoader>(*this);
}

void VEXAScenesManager::OnDestroy() {
  host::Engine* engine = host::Engine::TryCurrent();
  // A destroyed second copy must not remove the first one's registration, hence the comparison
  // with this.
  if (engine != nullptr && engine->services().Find<SceneLoader>() == this) engine->services().Remove<SceneLoader>();
}

GameSceneType VEXAScenesManager::LoadedSceneType() const {
  return SceneTypeOfIndex(host::Engine::Current().scenes().activeScene().buildIndex);
}

int VEXAScenesManager::GetScene(GameSceneType type) const {
  if (type == GameSceneType::None) {
    host::LogError("Invalid scene type");
    return 0;
  }
  const int index = SceneBuildIndex(type);
  return index < 0 ? 0 : index;
}

void VEXAScenesManager::LoadScene(GameSceneType type, bool additive) {
  if (loadingScene_) {
    host::LogWarning("VEXAScenesManager: a scene is loading already; the request for " +
                     std::string(EnumName(type)) + " is refused");
    return;
  }
  // Set before the load ends: until then CurrentSceneType names the requested scene while
  // LoadedSceneType still reads the active one.
  currentSceneType_ = type;
  StartRoutine(LoadSequence(type, additive));
}

void VEXAScenesManager::ShowHint(const std::string& hint) {
  loadingHint_ = hint;
  if (loadingHintLabel) {
    if (auto* text = loadingHintLabel->GetComponentInChildren<host::Text>(true)) text->SetText(hint);
  }
}

host::Routine VEXAScenesManager::LoadSequence(GameSceneType type, bool additive) {
  loadingScene_ = true;
  if (persistentCanvas) persistentCanvas->SetActive(true);
  // The hint is chosen before the wait, so the loading screen never shows an empty line.
  const ProfileManager* profiles = ProfileManager::TryInstance();
  const int stage = profiles ? profiles->Profile().playerStage : 1;
  ShowHint(hintPicker ? hintPicker(stage) : std::string());
  const int index = GetScene(type);
  co_await host::Wait(loadingDelay);

  host::Engine& engine = host::Engine::Current();
  auto op = engine.scenes().LoadSceneAsync(index, additive ? host::LoadSceneMode::Additive : host::LoadSceneMode::Single);
  engine.scenes().UnloadUnusedAssets();
  co_await host::WaitUntilDone(op);

  // Cleared before levelLoaded runs, so that callback may request the next load without being
  // refused.
  loadingScene_ = false;
  if (persistentCanvas) persistentCanvas->SetActive(false);
  if (type == GameSceneType::Level && levelLoaded) levelLoaded();
}

void VEXAScenesManager::UnloadScene(GameSceneType type) {
  // The type becomes None whichever scene is unloaded, until a later LoadScene or
  // SetCurrentSceneType.
  currentSceneType_ = GameSceneType::None;
  host::Engine::Current().scenes().UnloadSceneAsync(GetScene(type));
  // The battle's main camera is the host's main camera.
  if (host::Camera* camera = host::Camera::main()) {
    if (auto* listener = camera->gameObject().GetComponent<host::AudioListener>()) listener->SetEnabled(true);
  }
}

}  // namespace vexa
