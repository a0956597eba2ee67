// Timed sequences as C++20 coroutines. Calling a Routine function runs it at once up to its first
// wait; a behaviour then takes it over with StartRoutine and the frame loop resumes it (step 6).
// A wait begun in frame N is checked from frame N+1 on: Wait counts game time (scaled),
// WaitRealtime real time, NextFrame one frame, WaitUntil/WaitWhile a predicate each frame.
// `co_await OtherRoutine()` runs a nested sequence and continues when it ends.
// Never write a coroutine as a capturing lambda: its captures die before it resumes.
// GCC 12 destroys a lambda (or brace-built object) made inside a co_await expression twice, so a
// predicate that owns something (a shared_ptr, a string) is named before the co_await; WaitUntil
// refuses such a temporary at compile time. WaitUntilDone(op) covers the usual scene-load wait.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "host/clone_context.h"

namespace vexa::host {

class AsyncOperation;

struct RoutineHandle {
  constexpr RoutineHandle() = default;
  constexpr explicit RoutineHandle(uint64_t value) : id(value) {}
  // A handle copied into an instantiated object comes out empty: the routine belongs to the original.
  RoutineHandle(const RoutineHandle& other) : id(CloneContext::Current() ? 0 : other.id) {}
  RoutineHandle& operator=(const RoutineHandle& other) {
    id = CloneContext::Current() ? 0 : other.id;
    return *this;
  }

  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, While, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double remaining = 0.0;
    std::function<bool()> predicate;
    int suspendFrame = 0;
    std::coroutine_handle<promise_type> child;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool done() const { return !handle_ || handle_.done(); }
  // Hands the coroutine frame over to its new owner (the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }
  Handle handle() const { return handle_; }

  // Awaiting a routine from another routine: continue once it has finished.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(Handle parent) noexcept;
  void await_resume() const;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct RoutineWait {
  Routine::WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Game time (scaled by the time scale).
[[nodiscard]] RoutineWait Wait(float seconds);
[[nodiscard]] RoutineWait WaitRealtime(float seconds);
[[nodiscard]] RoutineWait NextFrame();
[[nodiscard]] RoutineWait WaitUntil(std::function<bool()> predicate);
[[nodiscard]] RoutineWait WaitWhile(std::function<bool()> predicate);
// Until the scene load or unload has been carried out.
[[nodiscard]] RoutineWait WaitUntilDone(std::shared_ptr<AsyncOperation> operation);

namespace detail {
// A named predicate, or one whose destruction does nothing (captures of pointers and references).
template <class F>
constexpr bool kSafeAwaitPredicate = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace detail

template <class F>
  requires std::is_invocable_r_v<bool, F&>
[[nodiscard]] RoutineWait WaitUntil(F&& predicate) {
  static_assert(detail::kSafeAwaitPredicate<F>,
                "a temporary predicate that owns its captures is destroyed twice inside co_await (GCC 12): "
                "name it first (auto done = [op] { return op->done(); }; co_await WaitUntil(done);)");
  return {Routine::WaitKind::Until, 0.0, std::function<bool()>(std::forward<F>(predicate))};
}

template <class F>
  requires std::is_invocable_r_v<bool, F&>
[[nodiscard]] RoutineWait WaitWhile(F&& predicate) {
  static_assert(detail::kSafeAwaitPredicate<F>,
                "a temporary predicate that owns its captures is destroyed twice inside co_await (GCC 12): "
                "name it first (auto busy = [p] { return p->busy(); }; co_await WaitWhile(busy);)");
  return {Routine::WaitKind::While, 0.0, std::function<bool()>(std::forward<F>(predicate))};
}

}  // namespace vexa::host
