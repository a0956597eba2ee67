// An owning handle to a registration (a frame hook, a watch on a component list): destroying the
// handle, or calling Cancel, unregisters it; a copy comes out empty. The handle shares only a small flag with what it
// names, so it may outlive the engine, be moved into a component and die with it, or be dropped
// inside the very callback it guards.
#pragma once

#include <memory>
#include <utility>

namespace vexa::host {

struct HookToken {
  bool cancelled = false;
};

class HookHandle {
 public:
  HookHandle() = default;
  explicit HookHandle(std::shared_ptr<HookToken> token) : token_(std::move(token)) {}
  // A copy (a component copied by Instantiate) names nothing: the registration stays with the
  // original, as routine handles and tweens do.
  HookHandle(const HookHandle&) {}
  HookHandle& operator=(const HookHandle&) = delete;
  HookHandle(HookHandle&& other) noexcept : token_(std::move(other.token_)) {}
  HookHandle& operator=(HookHandle&& other) noexcept {
    if (this != &other) {
      Cancel();
      token_ = std::move(other.token_);
    }
    return *this;
  }
  ~HookHandle() { Cancel(); }

  void Cancel() {
    if (token_) token_->cancelled = true;
    token_.reset();
  }
  // True while the registration stands (the owner, if any, may still have died since).
  bool active() const { return token_ && !token_->cancelled; }
  // Lets the registration go on for as long as its owner lives (or forever without one).
  void Release() { token_.reset(); }

 private:
  std::shared_ptr<HookToken> token_;
};

}  // namespace vexa::host
