// Owns every scene object of one engine and delivers the component lifecycle: Awake/OnEnable on
// creation or activation, Start before the first Update, Update in (execution order, creation order),
// deferred destruction with OnDisable then OnDestroy. While a scene or template is being built the
// Awake/OnEnable calls wait until the builder returns, so the builder's field values are seen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/component_list.h"
#include "host/hook_handle.h"

namespace vexa::host {

class Behaviour;
class Component;
class Engine;
class GameObject;

class World {
 public:
  // The pseudo-scene of objects marked to survive scene loads.
  static constexpr int kPersistentScene = 0;

  explicit World(Engine& engine);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  GameObject& Create(std::string name);
  void Destroy(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;

  // Every live (not destroyed) component that is a T, active or not, in creation order. T may be a
  // component type, a base of several or an interface the components implement. The list is kept
  // up to date as components come and go; do not hold on to it across a call that can create or
  // destroy one of them (copy it first).
  template <class T>
  const std::vector<T*>& ComponentsOf() {
    return ListFor<T>().items();
  }
  // Calls `added` for each T added from now on (and, with replayExisting, at once for those that
  // exist) and `removed` for each T destroyed (at the Destroy call, while it is still readable).
  template <class T>
  [[nodiscard]] HookHandle WatchComponents(std::function<void(T&)> added, std::function<void(T&)> removed = {},
                                           bool replayExisting = true) {
    return ListFor<T>().Watch(std::move(added), std::move(removed), replayExisting);
  }

  // Builds nest; lifecycle calls for what was built run when the outermost build ends. An EndBuild
  // without its BeginBuild throws std::logic_error, and so does a frame stepped inside a build.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }
  // Delivers the held-back Awake/OnEnable of this object's own components now: an object made
  // inside a build that no builder fills in (a singleton asked for by a builder) must be ready at once.
  void ReleaseFromBuild(GameObject& object);

  // New objects go to the scene being built, or else to the active scene.
  void SetActiveScene(int handle) { activeScene_ = handle; }
  int activeScene() const { return activeScene_; }
  void SetBuildScene(int handle) { buildScene_ = handle; }

  // Frame steps.
  void RunStarts();
  void RunUpdates();
  void FlushDestroyed();
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);

  // Destroys every object of the given scenes now (disable, then destroy callbacks).
  void DestroyScenesNow(const std::vector<int>& sceneHandles);
  // Destroys everything, persistent objects included.
  void DestroyAll();

  // Lifecycle bookkeeping called by GameObject and Behaviour.
  void OnComponentAdded(Component& component);
  void RefreshTree(GameObject& object);
  void RefreshBehaviour(Behaviour& behaviour);
  void SetSceneOfTree(GameObject& object, int sceneHandle);

  // Counters the event system compares to know when its cached widget lists and pointer answers
  // are stale. The tree version moves when an object in a screen-space widget tree (or a canvas
  // anywhere) is activated, reparented, reordered, enabled, given or stripped of components; the
  // layout version moves with it and also when such an object's place, size or hit rules change.
  uint64_t widgetTreeVersion() const { return widgetTreeVersion_; }
  uint64_t widgetLayoutVersion() const { return widgetLayoutVersion_; }
  void NoteWidgetTreeChange() {
    ++widgetTreeVersion_;
    ++widgetLayoutVersion_;
  }
  void NoteWidgetLayoutChange() { ++widgetLayoutVersion_; }

  // The behaviour whose callback or routine is running now (tweens link to it), or nullptr.
  Behaviour* currentBehaviour() const { return current_; }
  // Runs `call` as a callback of `b`: sets the current behaviour and reports exceptions.
  void Invoke(Behaviour& b, const char* what, const std::function<void()>& call);
  void InvokeAs(Behaviour* b, const char* what, const std::function<void()>& call);

 private:
  template <class T>
  ComponentList<T>& ListFor() {
    auto it = lists_.find(std::type_index(typeid(T)));
    if (it != lists_.end()) return static_cast<ComponentList<T>&>(*it->second);
    auto list = std::make_unique<ComponentList<T>>();
    list->Fill(AllComponents());
    ComponentList<T>& ref = *list;
    lists_.emplace(std::type_index(typeid(T)), std::move(list));
    listOrder_.push_back(&ref);
    return ref;
  }
  std::vector<Component*> AllComponents() const;
  void MarkDestroyed(GameObject& object);
  void CollectBehaviours(GameObject& object, std::vector<Behaviour*>& out) const;
  void DisableAndDestroy(const std::vector<GameObject*>& roots);
  void RemoveDead();

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> ordered_;  // by (execution order, creation index)
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> pendingBuild_;
  int buildDepth_ = 0;
  int activeScene_ = 1;
  int buildScene_ = -1;
  uint64_t nextObjectId_ = 1;
  uint64_t nextComponentIndex_ = 1;
  Behaviour* current_ = nullptr;
  // Set when a behaviour may be due its Start, and when an object died: the frame steps skip their
  // scans of every behaviour and every list in the many frames where neither happened.
  bool startsPending_ = false;
  bool deadPending_ = false;
  uint64_t widgetTreeVersion_ = 1;
  uint64_t widgetLayoutVersion_ = 1;
  std::unordered_map<std::type_index, std::unique_ptr<ComponentListBase>> lists_;
  std::vector<ComponentListBase*> listOrder_;  // the same lists, in a stable order for offers
};

}  // namespace vexa::host
