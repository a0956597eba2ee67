// The accessor every manager is reached through. Instance() answers the remembered live instance,
// else the first T on an active object in creation order (remembered from then on), else a new
// object "(singleton) " + T::kTypeName holding a new T. TryInstance() never creates anything, for
// "if it still exists" checks during teardown. Require(who) is for a manager `who` cannot work
// without: a missing one is an engine fault naming both. The accessor never makes its object persistent.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "host/behaviour.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/ref.h"

namespace vexa::host {

template <class T>
class Singleton : public Behaviour {
 public:
  static T& Instance() {
    // Recursive: T's Awake may ask for its own instance while it is being created.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (T* t = Remembered().get()) return *t;
    if (!Engine::TryCurrent()) throw std::logic_error("Singleton<" + TypeName() + ">::Instance() without an engine");
    if (T* found = GameObject::FindObjectOfType<T>()) {
      Remembered().Reset(found);
      return *found;
    }
    GameObject& object = GameObject::Create("(singleton) " + TypeName());
    T& created = object.AddComponent<T>();
    // Asked for inside a scene builder: the caller needs it awake now, not when the build ends.
    Engine::Current().world().ReleaseFromBuild(object);
    // Awake may already have found and remembered it; either way this is the instance.
    Remembered().Reset(&created);
    return created;
  }

  static T* TryInstance() {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (T* t = Remembered().get()) return t;
    if (!Engine::TryCurrent()) return nullptr;
    if (T* found = GameObject::FindObjectOfType<T>()) {
      Remembered().Reset(found);
      return found;
    }
    return nullptr;
  }

  // The instance `who` depends on. Its absence is a fault (logged, and thrown where the engine does
  // not catch callback exceptions, as in tests); a game that catches them goes on with the instance
  // Instance() makes, as it did before the dependency was declared.
  static T& Require(std::string_view who) {
    if (T* t = TryInstance()) return *t;
    if (Engine* engine = Engine::TryCurrent()) {
      engine->Fault(std::string(who) + " needs " + TypeName() + ", and the loaded scenes have none");
    }
    return Instance();
  }

  static std::string TypeName() {
    if constexpr (requires { T::kTypeName; }) {
      return std::string(T::kTypeName);
    } else {
      int status = 0;
      std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                  std::free);
      return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }
  }

 private:
  static Ref<T>& Remembered() {
    static Ref<T> instance;
    return instance;
  }
  static std::recursive_mutex& Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
  }
};

}  // namespace vexa::host
