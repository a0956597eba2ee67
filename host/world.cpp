#include "host/world.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "host/behaviour.h"
#include "host/canvas.h"
#include "host/engine.h"
#include "host/game_object.h"

namespace vexa::host {

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
  // Anything left (DestroyAll normally ran first) dies without callbacks; handles still read absent.
  for (auto& o : objects_) {
    o->life_->alive = false;
    for (auto& c : o->components_) c->life_->alive = false;
  }
  listOrder_.clear();
  lists_.clear();
  ordered_.clear();
  objects_.clear();
}

GameObject& World::Create(std::string name) {
  auto object = std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name), nextObjectId_++);
  object->scene_ = buildScene_ >= 0 ? buildScene_ : activeScene_;
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  return ref;
}

void World::MarkDestroyed(GameObject& object) {
  if (object.life_->alive) {
    object.life_->alive = false;
    deadPending_ = true;
    if (object.transform().widget()) NoteWidgetTreeChange();
    for (auto& c : object.components_) {
      c->life_->alive = false;
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) engine_.routines().KillOwner(*b);
    }
    for (auto& c : object.components_) {
      for (size_t i = 0; i < listOrder_.size(); ++i) listOrder_[i]->Withdraw(*c);
    }
  }
  for (Transform* child : object.transform().children()) MarkDestroyed(child->gameObject());
}

void World::Destroy(GameObject& object) {
  if (object.destroyed()) return;
  MarkDestroyed(object);
  destroyQueue_.push_back(&object);
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object.destroyed()) return;
  if (object.transform().parent()) object.transform().SetParent(nullptr, true);
  SetSceneOfTree(object, kPersistentScene);
}

void World::SetSceneOfTree(GameObject& object, int sceneHandle) {
  object.scene_ = sceneHandle;
  for (Transform* child : object.transform().children()) SetSceneOfTree(child->gameObject(), sceneHandle);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->destroyed() && o->activeInHierarchy() && o->tag() == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->destroyed() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  }
  return out;
}

GameObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->destroyed() && o->activeInHierarchy() && o->name() == name) return o.get();
  }
  return nullptr;
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  if (buildDepth_ == 0) throw std::logic_error("World::EndBuild without a matching BeginBuild");
  if (--buildDepth_ > 0) return;
  std::vector<Component*> built;
  built.swap(pendingBuild_);
  for (Component* c : built) c->buildPending_ = false;
  for (Component* c : built) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) RefreshBehaviour(*b);
  }
}

void World::ReleaseFromBuild(GameObject& object) {
  std::vector<Component*> mine;
  std::erase_if(pendingBuild_, [&](Component* c) {
    if (&c->gameObject() != &object) return false;
    mine.push_back(c);
    return true;
  });
  for (Component* c : mine) c->buildPending_ = false;
  for (Component* c : mine) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) RefreshBehaviour(*b);
  }
}

std::vector<Component*> World::AllComponents() const {
  std::vector<Component*> out;
  for (const auto& o : objects_) {
    for (const auto& c : o->components_) out.push_back(c.get());
  }
  return out;
}

void World::OnComponentAdded(Component& component) {
  component.creationIndex_ = nextComponentIndex_++;
  if (component.destroyed()) deadPending_ = true;
  if (component.gameObject().transform().widget() || dynamic_cast<Canvas*>(&component)) NoteWidgetTreeChange();
  // A watcher may ask for a new list (and so grow listOrder_) while hearing of this component.
  for (size_t i = 0; i < listOrder_.size(); ++i) listOrder_[i]->Offer(component);
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  auto pos = std::upper_bound(ordered_.begin(), ordered_.end(), b, [](const Behaviour* x, const Behaviour* y) {
    return x->executionOrder() < y->executionOrder();
  });
  ordered_.insert(pos, b);
  if (buildDepth_ > 0) {
    component.buildPending_ = true;
    pendingBuild_.push_back(&component);
    return;
  }
  RefreshBehaviour(*b);
}

void World::RefreshBehaviour(Behaviour& b) {
  // Destroyed components get their OnDisable/OnDestroy from the destroy flush, never from here.
  if (b.destroyed() || b.buildPending_) return;
  GameObject& o = b.gameObject();
  bool live = o.activeInHierarchy();
  if (live && !b.awoken_) {
    b.awoken_ = true;
    Invoke(b, "Awake", [&] { b.Awake(); });
    if (b.destroyed()) return;
    live = o.activeInHierarchy();
  }
  bool want = live && b.enabled_;
  if (want && !b.enableDelivered_) {
    b.enableDelivered_ = true;
    if (!b.started_) startsPending_ = true;
    Invoke(b, "OnEnable", [&] { b.OnEnable(); });
  } else if (!want && b.enableDelivered_) {
    b.enableDelivered_ = false;
    Invoke(b, "OnDisable", [&] { b.OnDisable(); });
  }
  // Routines belong to an active object: deactivating it ends them (disabling the behaviour does not).
  if (!o.activeInHierarchy()) engine_.routines().KillOwner(b);
}

void World::RefreshTree(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) RefreshBehaviour(*b);
  }
  // Copy: callbacks may reparent children while we walk them.
  std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) RefreshTree(child->gameObject());
}

void World::Invoke(Behaviour& b, const char* what, const std::function<void()>& call) { InvokeAs(&b, what, call); }

void World::InvokeAs(Behaviour* b, const char* what, const std::function<void()>& call) {
  Behaviour* previous = current_;
  current_ = b;
  if (!engine_.catchExceptions()) {
    struct Restore {
      Behaviour*& slot;
      Behaviour* value;
      ~Restore() { slot = value; }
    } restore{current_, previous};
    call();
    return;
  }
  try {
    call();
  } catch (const std::exception& e) {
    std::string owner = b ? b->gameObject().name() : std::string("(none)");
    engine_.log().Error(std::string("Exception in ") + what + " on \"" + owner + "\": " + e.what());
  } catch (...) {
    std::string owner = b ? b->gameObject().name() : std::string("(none)");
    engine_.log().Error(std::string("Unknown exception in ") + what + " on \"" + owner + "\"");
  }
  current_ = previous;
}

void World::RunStarts() {
  // Only RefreshBehaviour makes a behaviour startable, and it raises the flag when it does.
  if (!startsPending_) return;
  startsPending_ = false;
  std::vector<Behaviour*> snapshot = ordered_;
  for (Behaviour* b : snapshot) {
    // A behaviour destroyed earlier in this loop is still allocated until the flush, so this is safe.
    if (b->started_ || b->destroyed() || !b->enableDelivered_) continue;
    b->started_ = true;
    Invoke(*b, "Start", [b] { b->Start(); });
  }
}

void World::RunUpdates() {
  std::vector<Behaviour*> snapshot = ordered_;
  for (Behaviour* b : snapshot) {
    if (!b->started_ || b->destroyed() || !b->enableDelivered_) continue;
    Invoke(*b, "Update", [b] { b->Update(); });
  }
}

void World::BroadcastPause(bool paused) {
  std::vector<Behaviour*> snapshot = ordered_;
  for (Behaviour* b : snapshot) {
    if (b->destroyed() || !b->enableDelivered_) continue;
    Invoke(*b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
  }
}

void World::BroadcastFocus(bool focused) {
  std::vector<Behaviour*> snapshot = ordered_;
  for (Behaviour* b : snapshot) {
    if (b->destroyed() || !b->enableDelivered_) continue;
    Invoke(*b, "OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
  }
}

void World::CollectBehaviours(GameObject& object, std::vector<Behaviour*>& out) const {
  for (auto& c : object.components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
  }
  for (Transform* child : object.transform().children()) CollectBehaviours(child->gameObject(), out);
}

void World::DisableAndDestroy(const std::vector<GameObject*>& roots) {
  std::vector<Behaviour*> reached;
  for (GameObject* r : roots) CollectBehaviours(*r, reached);
  // Also whatever was destroyed and then moved out of its doomed tree before the flush.
  for (Behaviour* b : ordered_) reached.push_back(b);
  // Each destroyed behaviour once: a child destroyed before its parent is reached through both, and
  // a live object moved under a doomed parent is not being destroyed at all.
  std::vector<Behaviour*> all;
  for (Behaviour* b : reached) {
    if (!b->destroyed() || b->teardownDone_) continue;
    b->teardownDone_ = true;
    all.push_back(b);
  }
  for (Behaviour* b : all) {
    if (b->enableDelivered_) {
      b->enableDelivered_ = false;
      Invoke(*b, "OnDisable", [b] { b->OnDisable(); });
    }
  }
  for (Behaviour* b : all) {
    if (b->awoken_) Invoke(*b, "OnDestroy", [b] { b->OnDestroy(); });
  }
}

void World::RemoveDead() {
  if (!deadPending_) return;
  deadPending_ = false;
  for (ComponentListBase* list : listOrder_) list->Compact();
  std::erase_if(ordered_, [](Behaviour* b) { return b->destroyed(); });
  std::erase_if(pendingBuild_, [](Component* c) { return c->destroyed(); });
  // Detach dead roots from live parents first so no live transform keeps a dangling child.
  for (auto& o : objects_) {
    if (o->destroyed()) {
      Transform* p = o->transform().parent();
      if (p && !p->gameObject().destroyed()) o->transform().SetParent(nullptr, false);
    }
  }
  // Collect, then free: destructors may not touch the vector being edited.
  std::vector<std::unique_ptr<GameObject>> dead;
  std::vector<std::unique_ptr<GameObject>> live;
  live.reserve(objects_.size());
  for (auto& o : objects_) (o->destroyed() ? dead : live).push_back(std::move(o));
  objects_.swap(live);
  // Children before parents, so no transform outlives the list it is in.
  while (!dead.empty()) dead.pop_back();
}

void World::FlushDestroyed() {
  // OnDestroy may destroy further objects; keep going until the queue stays empty.
  for (int round = 0; !destroyQueue_.empty() && round < 64; ++round) {
    std::vector<GameObject*> roots;
    roots.swap(destroyQueue_);
    DisableAndDestroy(roots);
  }
  // Past the round limit the rest is freed without callbacks; the queue must not outlive them.
  if (!destroyQueue_.empty()) {
    std::string first = destroyQueue_.front()->name();
    size_t left = destroyQueue_.size();
    destroyQueue_.clear();
    RemoveDead();
    engine_.Fault("destroy chain past 64 rounds of OnDestroy destroying further objects; " + std::to_string(left) +
                  " object(s) (first \"" + first + "\") freed without their callbacks");
    return;
  }
  RemoveDead();
}

void World::DestroyScenesNow(const std::vector<int>& sceneHandles) {
  std::vector<GameObject*> roots;
  for (auto& o : objects_) {
    if (o->destroyed() || o->transform().parent()) continue;
    if (std::find(sceneHandles.begin(), sceneHandles.end(), o->scene()) != sceneHandles.end()) roots.push_back(o.get());
  }
  for (GameObject* r : roots) Destroy(*r);
  FlushDestroyed();
}

void World::DestroyAll() {
  // OnDestroy may create objects (a singleton asked for during teardown); they go in the next round.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
      if (!o->destroyed() && !o->transform().parent()) roots.push_back(o.get());
    }
    for (GameObject* r : roots) Destroy(*r);
    FlushDestroyed();
  }
  if (!objects_.empty()) {
    engine_.log().Error("teardown: OnDestroy kept creating objects for 8 rounds; " + std::to_string(objects_.size()) +
                        " object(s) freed without their callbacks");
  }
}

}  // namespace vexa::host
