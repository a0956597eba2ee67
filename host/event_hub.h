// Typed, immediate events between the game's layers: a lower layer raises an event of a plain type
// and the layers above listen, so the lower one never names them. A raised event reaches every
// listener at once, in the order they subscribed, before Raise returns; an event may carry answer
// fields that its listeners fill in (a question to the layers above). A subscription lasts as long as
// its handle: dropping the handle, even inside a callback, unsubscribes.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "host/hook_handle.h"

namespace vexa::host {

class EventHub {
 public:
  template <class Event>
  using Listener = std::function<void(Event&)>;

  template <class Event>
  [[nodiscard]] HookHandle Subscribe(Listener<Event> listener) {
    auto token = std::make_shared<HookToken>();
    Channel<Event>& channel = ChannelOf<Event>();
    channel.listeners.push_back({token, std::move(listener)});
    return HookHandle(std::move(token));
  }

  template <class Event>
  void Raise(Event& event) {
    Channel<Event>* channel = FindChannel<Event>();
    if (channel == nullptr) return;
    // Listeners added while the event is delivered hear the next one; those dropped are skipped.
    // Dropped entries are swept once the outermost delivery is over (a listener may raise again).
    channel->depth += 1;
    const size_t count = channel->listeners.size();
    for (size_t i = 0; i < count; ++i) {
      std::shared_ptr<HookToken> token = channel->listeners[i].token;
      if (token->cancelled) continue;
      Listener<Event> call = channel->listeners[i].call;  // a copy: the list may grow while it runs
      call(event);
    }
    channel->depth -= 1;
    if (channel->depth == 0) {
      std::erase_if(channel->listeners, [](const Entry<Event>& e) { return e.token->cancelled; });
    }
  }
  template <class Event>
  void Raise(Event&& event) {
    Event copy = std::move(event);
    Raise(copy);
  }

  template <class Event>
  size_t ListenerCount() const {
    const Channel<Event>* channel = FindChannel<Event>();
    if (channel == nullptr) return 0;
    size_t n = 0;
    for (const auto& e : channel->listeners) n += e.token->cancelled ? 0 : 1;
    return n;
  }

 private:
  template <class Event>
  struct Entry {
    std::shared_ptr<HookToken> token;
    Listener<Event> call;
  };
  struct ChannelBase {
    virtual ~ChannelBase() = default;
  };
  template <class Event>
  struct Channel : ChannelBase {
    std::vector<Entry<Event>> listeners;
    int depth = 0;
  };

  template <class Event>
  Channel<Event>* FindChannel() const {
    for (const auto& [type, channel] : channels_) {
      if (type == std::type_index(typeid(Event))) return static_cast<Channel<Event>*>(channel.get());
    }
    return nullptr;
  }
  template <class Event>
  Channel<Event>& ChannelOf() {
    if (Channel<Event>* channel = FindChannel<Event>()) return *channel;
    channels_.emplace_back(std::type_index(typeid(Event)), std::make_unique<Channel<Event>>());
    return static_cast<Channel<Event>&>(*channels_.back().second);
  }

  std::vector<std::pair<std::type_index, std::unique_ptr<ChannelBase>>> channels_;
};

// The running engine's hub, kept among its services (made on first use, gone with the engine).
EventHub& Events();

}  // namespace vexa::host
