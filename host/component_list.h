// The live components of one type (or of one base or interface type) in creation order, kept by
// the world as components are added and destroyed, so ray casts, the event system and the window
// walk their own kind instead of casting every component of every object. Watchers hear of every
// addition and of every destruction (at the Destroy call, while the component is still readable).
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "host/component.h"
#include "host/hook_handle.h"

namespace vexa::host {

class ComponentListBase {
 public:
  virtual ~ComponentListBase() = default;
  // A component was added (it matches or not); a component is being destroyed.
  virtual void Offer(Component& component) = 0;
  virtual void Withdraw(Component& component) = 0;
  // Drops destroyed entries; the world calls it before it frees their memory.
  virtual void Compact() = 0;
};

template <class T>
class ComponentList final : public ComponentListBase {
 public:
  // Every component of the type that is not destroyed, active or not, enabled or not.
  const std::vector<T*>& items() {
    Compact();
    return items_;
  }

  HookHandle Watch(std::function<void(T&)> added, std::function<void(T&)> removed, bool replayExisting) {
    auto token = std::make_shared<HookToken>();
    watchers_.push_back({token, std::move(added), std::move(removed)});
    if (replayExisting && watchers_.back().added) {
      auto call = watchers_.back().added;
      std::vector<T*> now = items();
      for (T* t : now) {
        if (token->cancelled) break;
        if (!static_cast<Component*>(t)->destroyed()) call(*t);
      }
    }
    return HookHandle(token);
  }

  void Offer(Component& component) override {
    if (component.destroyed()) return;
    T* t = dynamic_cast<T*>(&component);
    if (!t) return;
    items_.push_back(t);
    owners_.push_back(&component);
    Notify(*t, true);
  }

  void Withdraw(Component& component) override {
    T* t = dynamic_cast<T*>(&component);
    if (!t) return;
    dirty_ = true;
    Notify(*t, false);
  }

  void Compact() override {
    if (!dirty_) return;
    dirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
      if (owners_[r]->destroyed()) continue;
      items_[w] = items_[r];
      owners_[w] = owners_[r];
      ++w;
    }
    items_.resize(w);
    owners_.resize(w);
  }

  // Used once, when the list is first asked for: components that existed before, in creation order.
  void Fill(std::vector<Component*> existing) {
    std::sort(existing.begin(), existing.end(),
              [](const Component* a, const Component* b) { return a->creationIndex() < b->creationIndex(); });
    for (Component* c : existing) {
      if (c->destroyed()) continue;
      if (T* t = dynamic_cast<T*>(c)) {
        items_.push_back(t);
        owners_.push_back(c);
      }
    }
  }

 private:
  struct Watcher {
    std::shared_ptr<HookToken> token;
    std::function<void(T&)> added;
    std::function<void(T&)> removed;
  };

  void Notify(T& t, bool added) {
    // Watchers may add watchers or drop their own handle while we call them.
    ++notifying_;
    size_t count = watchers_.size();
    for (size_t i = 0; i < count; ++i) {
      if (watchers_[i].token->cancelled) continue;
      auto call = added ? watchers_[i].added : watchers_[i].removed;
      if (call) call(t);
    }
    // A watcher may have added a component of this type, so this can be a nested call.
    if (--notifying_ == 0) std::erase_if(watchers_, [](const Watcher& w) { return w.token->cancelled; });
  }

  std::vector<T*> items_;
  std::vector<Component*> owners_;  // the same components, seen as components (T may be an interface)
  std::vector<Watcher> watchers_;
  bool dirty_ = false;
  int notifying_ = 0;
};

}  // namespace vexa::host
