// A weak handle to a scene object or component. It reads as absent (nullptr, false) as soon as its
// target is destroyed, so links between managers, cached cameras and listeners never dangle.
#pragma once

#include <memory>

#include "host/life_token.h"

namespace vexa::host {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : target_(other.unsafePointer()), life_(other.lifeToken()) {}

  T* get() const { return (life_ && life_->alive) ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Two handles are equal when they name the same target (dead handles compare by their old target).
  bool operator==(const Ref& o) const { return target_ == o.target_; }
  bool operator==(const T* p) const { return get() == p; }

  void Reset(T* target = nullptr) {
    target_ = target;
    life_ = target ? target->lifeToken() : nullptr;
  }

  T* unsafePointer() const { return target_; }
  const LifePtr& lifeToken() const { return life_; }

 private:
  T* target_ = nullptr;
  LifePtr life_;
};

}  // namespace vexa::host
