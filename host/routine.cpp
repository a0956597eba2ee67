/*
 * Records in a suspended coroutine's promise what it waits for, and manages ownership of coroutine
 * frames. The await_suspend methods store the kind of wait, its data and the current frame number;
 * RoutineScheduler reads them later to decide when to resume.
 */
#include "host/routine.h"

#include "host/engine.h"
#include "host/scene_manager.h"

namespace vexa::host {

namespace {
int CurrentFrame() {
  Engine* e = Engine::TryCurrent();
  return e ? e->time().frameCount() : 0;
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame held so far must be freed first, or its handle would be lost.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle parent) noexcept {
  parent.promise().wait = WaitKind::Child;
  // Only a borrowed handle: the awaited Routine still owns the child frame and destroys it.
  parent.promise().child = handle_;
  parent.promise().suspendFrame = CurrentFrame();
}

void Routine::await_resume() const {
  // Runs as the parent resumes, so a child's failure surfaces at the parent's co_await, where it
  // can be caught.
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void RoutineWait::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = kind;
  p.remaining = seconds;
  p.predicate = std::move(predicate);
  p.suspendFrame = CurrentFrame();
}

RoutineWait Wait(float seconds) { return {Routine::WaitKind::GameSeconds, seconds, {}}; }
RoutineWait WaitRealtime(float seconds) { return {Routine::WaitKind::RealSeconds, seconds, {}}; }
RoutineWait NextFrame() { return {Routine::WaitKind::NextFrame, 0.0, {}}; }
RoutineWait WaitUntil(std::function<bool()> predicate) { return {Routine::WaitKind::Until, 0.0, std::move(predicate)}; }
RoutineWait WaitWhile(std::function<bool()> predicate) { return {Routine::WaitKind::While, 0.0, std::move(predicate)}; }

RoutineWait WaitUntilDone(std::shared_ptr<AsyncOperation> operation) {
  // Built here, outside any co_await expression, so the capture is destroyed exactly once.
  return {Routine::WaitKind::Until, 0.0, [operation = std::move(operation)] { return !operation || operation->done(); }};
}

}  // namespace vexa::host
