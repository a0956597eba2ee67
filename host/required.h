// A link to a manager a component cannot work without. Its owner resolves it once, in Start, through
// Singleton<T>::Require, so a missing manager is a fault naming both instead of a feature quietly off.
// It holds a weak handle: a use before the owner's Start (another component's Start may call in
// first) resolves it then, and a manager replaced by a new scene's is found again, never dangling.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/ref.h"

namespace vexa::host {

template <class T>
class Required {
 public:
  // Resolves the link now on behalf of `owner`, whose type and object the fault would name.
  void Resolve(const Behaviour& owner) {
    who_ = Describe(owner);
    ref_.Reset(&T::Require(who_));
  }

  T& get() const {
    if (T* t = ref_.get()) return *t;
    ref_.Reset(&T::Require(who_.empty() ? std::string("a component before its start") : who_));
    return *ref_.get();
  }
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }

 private:
  static std::string Describe(const Behaviour& owner) {
    int status = 0;
    const char* raw = typeid(owner).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string type = status == 0 && name ? std::string(name.get()) : std::string(raw);
    return type + " on \"" + owner.gameObject().name() + "\"";
  }

  mutable Ref<T> ref_;
  std::string who_;
};

}  // namespace vexa::host
