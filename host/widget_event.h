// The listener list of a widget event (a click, a value change, an end of editing). Listeners run
// in the order they were added; adding or removing inside a listener takes effect from the next
// invocation. A listener added with an owner is skipped once the owner is destroyed and runs as
// the owner's callback (tweens it starts are linked to it); others run as the widget that raised
// the event. A listener that throws is reported and the rest still run (unless exceptions are
// rethrown, as under TestHost). A copied widget starts with no listeners, as its code is wired anew.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "host/behaviour.h"
#include "host/engine.h"
#include "host/life_token.h"

namespace vexa::host {

template <class... Args>
class WidgetEvent {
 public:
  using Listener = std::function<void(Args...)>;

  WidgetEvent() = default;
  WidgetEvent(const WidgetEvent&) {}
  WidgetEvent& operator=(const WidgetEvent&) { return *this; }

  // Answers an id for RemoveListener.
  int AddListener(Listener listener) { return Add(nullptr, {}, std::move(listener)); }
  int AddListener(const Behaviour& owner, Listener listener) {
    return Add(const_cast<Behaviour*>(&owner), owner.lifeToken(), std::move(listener));
  }
  void RemoveListener(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
  void RemoveAllListeners() { entries_.clear(); }
  // Live listeners (those whose owner is destroyed no longer count).
  int listenerCount() const {
    int n = 0;
    for (const Entry& e : entries_) n += (!e.owned || (e.life && e.life->alive)) ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    std::vector<Entry> now = entries_;  // listeners may add or remove listeners
    for (const Entry& e : now) {
      if (e.owned && !(e.life && e.life->alive)) continue;
      if (!Contains(e.id)) continue;  // removed by an earlier listener of this invocation
      if (Engine* engine = Engine::TryCurrent()) {
        // An unowned listener runs as whoever invokes the event (the button that was clicked).
        Behaviour* as = e.owned ? e.owner : engine->currentBehaviour();
        engine->world().InvokeAs(as, "widget event listener", [&] { e.call(args...); });
      } else {
        e.call(args...);
      }
    }
  }

 private:
  struct Entry {
    int id;
    bool owned;
    Behaviour* owner;
    LifePtr life;
    Listener call;
  };
  int Add(Behaviour* owner, LifePtr life, Listener listener) {
    int id = nextId_++;
    entries_.push_back({id, owner != nullptr, owner, std::move(life), std::move(listener)});
    return id;
  }
  bool Contains(int id) const {
    for (const Entry& e : entries_)
      if (e.id == id) return true;
    return false;
  }

  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace vexa::host
