// Scenes built by code: a builder function per build index (the game numbers its own scenes),
// loaded asynchronously in place of the running scenes (Single) or beside them
// (Additive). A load requested in frame N swaps in at step 9 of frame N+1 or later; its operation
// then reads done. Objects marked to survive loads are never touched by a swap.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexa::host {

class Engine;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  bool done() const { return done_; }
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // False when the request could not be carried out (unknown index, scene not loaded).
  bool succeeded() const { return succeeded_; }

 private:
  friend class SceneManager;
  bool done_ = false;
  bool succeeded_ = false;
};

struct Scene {
  int handle = -1;
  int buildIndex = -1;
  std::string name;
  bool IsValid() const { return handle >= 0; }
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  explicit SceneManager(Engine& engine);

  void RegisterScene(int buildIndex, std::string name, Builder build);
  bool IsRegistered(int buildIndex) const;

  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
  // Loads at once; for start-up and tests, outside a frame (never from a component's callback).
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Frees cached resources that nothing refers to (the resource cache is purged).
  void UnloadUnusedAssets();

  Scene activeScene() const;
  const std::vector<Scene>& loadedScenes() const { return loaded_; }
  int sceneCount() const { return static_cast<int>(loaded_.size()); }
  bool IsLoaded(int buildIndex) const;
  bool loadPending() const { return !pending_.empty(); }

  // Frame step 9: carries out the requests made before this frame.
  void ProcessPending();

 private:
  struct Registered {
    int buildIndex;
    std::string name;
    Builder build;
  };
  struct Request {
    enum Kind { kLoad, kUnload } kind;
    int buildIndex;
    LoadSceneMode mode;
    int requestedFrame;
    std::shared_ptr<AsyncOperation> op;
  };

  const Registered* Find(int buildIndex) const;
  bool DoLoad(int buildIndex, LoadSceneMode mode);
  bool DoUnload(int buildIndex);

  Engine& engine_;
  std::vector<Registered> registered_;
  std::vector<Scene> loaded_;
  std::vector<Request> pending_;
  int activeHandle_;
  int nextHandle_;
};

}  // namespace vexa::host
