#include "host/scene_manager.h"

#include <algorithm>

#include "host/engine.h"
#include "host/world.h"

namespace vexa::host {

SceneManager::SceneManager(Engine& engine) : engine_(engine), activeHandle_(1), nextHandle_(2) {
  // Objects made before any load live in an untitled scene that the first single load replaces.
  loaded_.push_back(Scene{1, -1, "Untitled"});
  engine_.world().SetActiveScene(activeHandle_);
}

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder build) {
  for (auto& r : registered_) {
    if (r.buildIndex == buildIndex) {
      r.name = std::move(name);
      r.build = std::move(build);
      return;
    }
  }
  registered_.push_back({buildIndex, std::move(name), std::move(build)});
}

bool SceneManager::IsRegistered(int buildIndex) const { return Find(buildIndex) != nullptr; }

const SceneManager::Registered* SceneManager::Find(int buildIndex) const {
  for (const auto& r : registered_) {
    if (r.buildIndex == buildIndex) return &r;
  }
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!Find(buildIndex)) {
    engine_.log().Error("Scene " + std::to_string(buildIndex) + " is not registered");
    op->done_ = true;
    return op;
  }
  pending_.push_back({Request::kLoad, buildIndex, mode, engine_.time().frameCount(), op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({Request::kUnload, buildIndex, LoadSceneMode::Additive, engine_.time().frameCount(), op});
  return op;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!Find(buildIndex)) {
    engine_.log().Error("Scene " + std::to_string(buildIndex) + " is not registered");
    return false;
  }
  if (engine_.inFrame()) {
    // Swapping now would destroy the very component that asked, in the middle of its call.
    engine_.log().Warning("LoadScene called during a frame; the load is carried out at the end of the next frame");
    LoadSceneAsync(buildIndex, mode);
    return true;
  }
  return DoLoad(buildIndex, mode);
}

void SceneManager::UnloadUnusedAssets() { engine_.resources().Purge(); }

Scene SceneManager::activeScene() const {
  for (const auto& s : loaded_) {
    if (s.handle == activeHandle_) return s;
  }
  return {};
}

bool SceneManager::IsLoaded(int buildIndex) const {
  return std::any_of(loaded_.begin(), loaded_.end(), [&](const Scene& s) { return s.buildIndex == buildIndex; });
}

bool SceneManager::DoLoad(int buildIndex, LoadSceneMode mode) {
  const Registered* reg = Find(buildIndex);
  if (!reg) return false;
  World& world = engine_.world();
  Scene scene{nextHandle_++, buildIndex, reg->name};
  if (mode == LoadSceneMode::Single) {
    std::vector<int> old;
    for (const auto& s : loaded_) old.push_back(s.handle);
    // The new scene is active before the old one is torn down, so an object made by an OnDestroy
    // lands in it and is removed by a later load, instead of living on in a scene that is gone.
    loaded_ = {scene};
    activeHandle_ = scene.handle;
    world.SetActiveScene(activeHandle_);
    world.DestroyScenesNow(old);
  } else {
    loaded_.push_back(scene);
  }
  Builder build = reg->build;  // the builder may register scenes; keep our own copy
  world.SetBuildScene(scene.handle);
  world.BeginBuild();
  try {
    if (build) world.InvokeAs(nullptr, "scene builder", build);
  } catch (...) {
    world.SetBuildScene(-1);
    world.EndBuild();
    throw;
  }
  world.SetBuildScene(-1);
  world.EndBuild();
  return true;
}

bool SceneManager::DoUnload(int buildIndex) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Scene& s) { return s.buildIndex == buildIndex; });
  if (it == loaded_.end()) return false;
  int handle = it->handle;
  loaded_.erase(it);
  if (handle == activeHandle_) {
    // Switch first, so objects made during the teardown land in a scene that still exists.
    if (loaded_.empty()) loaded_.push_back(Scene{nextHandle_++, -1, "Untitled"});
    activeHandle_ = loaded_.front().handle;
    engine_.world().SetActiveScene(activeHandle_);
  }
  engine_.world().DestroyScenesNow({handle});
  return true;
}

void SceneManager::ProcessPending() {
  int frame = engine_.time().frameCount();
  std::vector<Request> ready;
  std::vector<Request> later;
  for (auto& r : pending_) (r.requestedFrame < frame ? ready : later).push_back(std::move(r));
  pending_ = std::move(later);
  for (auto& r : ready) {
    bool ok = r.kind == Request::kLoad ? DoLoad(r.buildIndex, r.mode) : DoUnload(r.buildIndex);
    r.op->succeeded_ = ok;
    r.op->done_ = true;
  }
}

}  // namespace vexa::host
