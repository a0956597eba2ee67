// The engine's slot for services that game code reaches by type instead of by scanning the scene:
// the analytics sink, the notification and rewarded-video services, the backend requests
// interface, a scene loader. A service is registered under the type callers ask for (usually an
// interface) and lives until it is replaced, removed or the engine ends, after every OnDestroy.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vexa::host {

class ServiceRegistry {
 public:
  ServiceRegistry() = default;
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;
  ~ServiceRegistry() { Clear(); }

  // Registers (or replaces) the service answered for T. The registry shares ownership; a
  // unique_ptr hands it over.
  template <class T>
  T& Register(std::shared_ptr<T> service) {
    if (!service) throw std::invalid_argument(std::string("Register: null service for ") + typeid(T).name());
    T& ref = *service;
    Entry* e = FindEntry(typeid(T));
    if (e) {
      e->service = std::move(service);
    } else {
      entries_.push_back({std::type_index(typeid(T)), std::move(service)});
    }
    return ref;
  }
  // Registers a service that lives elsewhere; the caller keeps it alive while it is registered.
  template <class T>
  T& RegisterUnowned(T& service) {
    return Register<T>(std::shared_ptr<T>(std::shared_ptr<T>{}, &service));
  }

  template <class T>
  T* Find() const {
    const Entry* e = FindEntry(typeid(T));
    return e ? static_cast<T*>(e->service.get()) : nullptr;
  }
  // As Find, but a missing service is a wiring fault that names the type.
  template <class T>
  T& Get() const {
    if (T* t = Find<T>()) return *t;
    throw std::logic_error(std::string("no service registered for ") + typeid(T).name());
  }
  template <class T>
  bool Remove() {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->type == std::type_index(typeid(T))) {
        auto keep = std::move(it->service);  // released after the entry is gone, in case it looks itself up
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  // Releases every service, the last registered first.
  void Clear() {
    while (!entries_.empty()) {
      auto keep = std::move(entries_.back().service);
      entries_.pop_back();
    }
  }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> service;
  };
  Entry* FindEntry(const std::type_info& type) {
    for (auto& e : entries_)
      if (e.type == std::type_index(type)) return &e;
    return nullptr;
  }
  const Entry* FindEntry(const std::type_info& type) const {
    for (auto& e : entries_)
      if (e.type == std::type_index(type)) return &e;
    return nullptr;
  }
  std::vector<Entry> entries_;
};

}  // namespace vexa::host
