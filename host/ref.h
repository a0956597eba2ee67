// A weak handle to a scene object, its transform or a component. It reads as absent (nullptr,
// false) as soon as its target is destroyed, so links between managers, cached cameras and
// listeners never dangle. A handle copied while an object tree is being instantiated is redirected
// to the copy when its target lies inside the copied tree.
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "host/clone_context.h"
#include "host/life_token.h"

namespace vexa::host {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    Reset(target);
    Track();
  }
  Ref(T& target) {
    Reset(&target);
    Track();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : target_(other.unsafePointer()), life_(other.lifeToken()) {
    Track();
  }
  Ref(const Ref& other) : target_(other.target_), life_(other.life_) { Track(); }
  Ref(Ref&& other) noexcept : target_(other.target_), life_(std::move(other.life_)) {
    Track();
  }
  Ref& operator=(const Ref& other) {
    target_ = other.target_;
    life_ = other.life_;
    Track();
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    target_ = other.target_;
    life_ = std::move(other.life_);
    Track();
    return *this;
  }
  ~Ref() {
    if (CloneContext* context = CloneContext::Current()) context->Forget(this);
  }

  T* get() const { return (life_ && life_->alive) ? target_ : nullptr; }
  // Reaching through an empty or dead handle is a fault that throws std::logic_error; test it
  // (`if (ref)`) or use get() where absence is expected.
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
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
  T& Checked() const {
    if (T* t = get()) return *t;
    throw std::logic_error(target_ ? "Ref: its target has been destroyed" : "Ref: the handle is empty");
  }
  // Registers the handle with the copy being made, if any; only handles that name something can
  // need redirecting.
  void Track() {
    if (CloneContext* context = CloneContext::Current(); context && life_) context->Record(this, &Ref::RedirectCopied);
  }

  static void RedirectCopied(void* handle, const CloneContext& context) {
    auto& ref = *static_cast<Ref*>(handle);
    if (!ref.life_) return;
    if (auto copy = context.Find(ref.life_.get(), static_cast<const void*>(ref.target_))) {
      ref.target_ = static_cast<T*>(copy.address);
      ref.life_ = copy.life;
    }
  }

  T* target_ = nullptr;
  LifePtr life_;
};

}  // namespace vexa::host
