// The bookkeeping of one object-tree copy: while its recording scope is open every Ref copied (or
// assigned) registers itself, and once the whole copy exists the registered handles whose target
// lies inside the original tree are pointed at the matching part of the copy. Handles to routines
// and tweens copied inside the scope come out empty, because those belong to the original alone.
#pragma once

#include <unordered_map>

#include "host/life_token.h"

namespace vexa::host {

class CloneContext {
 public:
  // Points one registered handle at the copy, if its target is part of the original tree.
  using Redirect = void (*)(void* handle, const CloneContext& context);

  CloneContext() = default;
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  // The context whose recording scope is open on this thread, or nullptr.
  static CloneContext* Current() { return current_; }

  // Opens recording for `context` until the scope ends (scopes nest; the inner one wins).
  class Scope {
   public:
    explicit Scope(CloneContext& context) : previous_(current_) { current_ = &context; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { current_ = previous_; }

   private:
    CloneContext* previous_;
  };

  void Record(void* handle, Redirect redirect) { handles_[handle] = redirect; }
  // A recorded handle that dies before the copy is complete (a temporary) must not be touched.
  void Forget(void* handle) { handles_.erase(handle); }

  // Pairs one part of the original (an object or a component, named by its life token and its
  // complete-object address) with its copy, which has the same type and so the same layout.
  void MapPart(const LifeToken* originalLife, const void* original, void* copy, LifePtr copyLife);

  struct Counterpart {
    void* address = nullptr;
    LifePtr life;
    explicit operator bool() const { return address != nullptr; }
  };
  // Where `originalTarget` (the part with that life token, or a base or member of it such as an
  // object's transform) lives in the copy; empty when the target lies outside the original tree.
  Counterpart Find(const LifeToken* originalLife, const void* originalTarget) const;

  // Redirects every recorded handle; called once, after the recording scope has closed.
  void RedirectAll();

 private:
  struct Part {
    const char* original = nullptr;
    char* copy = nullptr;
    LifePtr life;
  };

  static inline thread_local CloneContext* current_ = nullptr;
  std::unordered_map<void*, Redirect> handles_;
  std::unordered_map<const LifeToken*, Part> parts_;
};

}  // namespace vexa::host
