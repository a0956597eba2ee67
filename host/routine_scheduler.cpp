/*
 * Owns the frames of started routines and resumes those whose wait is over. Start takes a routine
 * over after its eager first run, Resume walks the entries once per call and lets Tick advance
 * them, and stopping marks entries as killed. Cleanup then frees them, but holds back while a pass
 * or another cleanup runs, because a coroutine may stop itself or others from inside its own
 * frame.
 */
#include "host/routine_scheduler.h"

#include <algorithm>

#include "host/behaviour.h"
#include "host/engine.h"
#include "host/game_object.h"

namespace vexa::host {

namespace {
// Sums of float frame times drift by a few ulps; a wait of 0.1 s must not slip by a whole frame.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() {
  // Destructors of locals may call Stop; the flag makes the nested Cleanup return, so it does not
  // erase entries during this walk.
  cleaning_ = true;
  for (auto& e : entries_) {
    if (e->handle) e->handle.destroy();
  }
  entries_.clear();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  RoutineHandle handle{nextId_++};
  if (routine.done()) {
    // It finished (or failed) inside its eager first run.
    if (routine.handle() && routine.handle().promise().error) {
      std::exception_ptr error = routine.handle().promise().error;
      if (!engine_.catchExceptions()) std::rethrow_exception(error);
      Report(error);
    }
    return handle;
  }
  auto entry = std::make_unique<Entry>();
  entry->id = handle.id;
  entry->owner = &owner;
  entry->ownerLife = owner.lifeToken();
  entry->handle = routine.Release();
  entries_.push_back(std::move(entry));
  return handle;
}

void RoutineScheduler::Stop(const Behaviour& owner, RoutineHandle handle) {
  for (auto& e : entries_) {
    if (e->id == handle.id && e->owner == &owner) e->killed = true;
  }
  Cleanup();
}

void RoutineScheduler::KillOwner(const Behaviour& owner) {
  bool any = false;
  for (auto& e : entries_) {
    if (e->owner == &owner && !e->killed) {
      e->killed = true;
      any = true;
    }
  }
  if (any) Cleanup();
}

void RoutineScheduler::KillAll() {
  for (auto& e : entries_) e->killed = true;
  Cleanup();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e->id == handle.id && !e->killed && e->handle && !e->handle.done();
  });
}

size_t RoutineScheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    return !e->killed && e->handle && !e->handle.done();
  }));
}

void RoutineScheduler::Cleanup() {
  if (resuming_ || cleaning_) return;  // the resume loop cleans up when it is done
  cleaning_ = true;
  // Handles are gathered first and destroyed after erase_if, since a frame's destructors can reach
  // entries_ through Stop. Entries killed that way wait for a later Cleanup.
  std::vector<Routine::Handle> doomed;
  std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
    bool finished = !e->handle || e->handle.done();
    if (e->killed || finished) {
      if (e->handle) doomed.push_back(e->handle);
      return true;
    }
    return false;
  });
  // Destroying a frame runs its locals' destructors, which may stop other routines: safe now.
  for (auto h : doomed) h.destroy();
  cleaning_ = false;
}

void RoutineScheduler::Report(std::exception_ptr error) {
  if (!engine_.catchExceptions()) {
    // Keeps only the first error of a pass; Resume throws it after the other routines have had
    // their turn.
    if (!pendingError_) pendingError_ = error;
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& ex) {
    engine_.log().Error(std::string("Exception in routine: ") + ex.what());
  } catch (...) {
    engine_.log().Error("Unknown exception in routine");
  }
}

void RoutineScheduler::Tick(Entry& entry, Routine::Handle h, float gameDt, float realDt) {
  auto& p = h.promise();
  if (p.wait == Routine::WaitKind::Child) {
    // Goes down to the innermost child, whose wait is the one that holds up the whole chain.
    if (p.child && !p.child.done()) Tick(entry, p.child, gameDt, realDt);
    if (entry.killed) return;
    if (!p.child || p.child.done()) {
      p.wait = Routine::WaitKind::None;
      p.child = {};
      // The parent goes on in the same pass in which its child ended, without losing a frame.
      h.resume();
    }
    return;
  }
  // A wait begun in frame 10 is first counted in frame 11, so the frame that started it does not
  // shorten it.
  if (frame_ <= p.suspendFrame) return;
  bool ready = false;
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::NextFrame:
      ready = true;
      break;
    case Routine::WaitKind::GameSeconds:
      p.remaining -= gameDt;
      ready = p.remaining <= kWaitTolerance;
      break;
    case Routine::WaitKind::RealSeconds:
      p.remaining -= realDt;
      ready = p.remaining <= kWaitTolerance;
      break;
    case Routine::WaitKind::Until:
      ready = !p.predicate || p.predicate();
      break;
    case Routine::WaitKind::While:
      ready = !p.predicate || !p.predicate();
      break;
    case Routine::WaitKind::Child:
      break;
  }
  if (entry.killed || !ready) return;
  // Cleared before resuming, because the coroutine may store its next wait during resume() and a
  // later reset would wipe it out.
  p.wait = Routine::WaitKind::None;
  p.predicate = nullptr;
  h.resume();
}

void RoutineScheduler::Resume(float gameDt, float realDt) {
  frame_ = engine_.time().frameCount();
  {
    resuming_ = true;
    // Whatever escapes, the pass ends: killed frames are freed and later stops take effect at once.
    struct EndPass {
      RoutineScheduler& s;
      ~EndPass() {
        s.resuming_ = false;
        s.Cleanup();
      }
    } endPass{*this};
    size_t count = entries_.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
      // The reference survives a Start during the pass: the vector may grow, but the entry stays
      // put behind its unique_ptr.
      Entry& e = *entries_[i];
      if (e.killed || !e.ownerLife->alive || !e.handle || e.handle.done()) {
        e.killed = e.killed || !e.ownerLife->alive;
        continue;
      }
      std::exception_ptr fault;
      engine_.world().InvokeAs(e.owner, "routine", [&] {
        try {
          Tick(e, e.handle, gameDt, realDt);  // a wait predicate may throw
        } catch (...) {
          fault = std::current_exception();
        }
      });
      // An error inside the coroutine body ends up in its promise, while a throwing predicate
      // reaches the catch above.
      if (!fault && e.handle.done()) fault = e.handle.promise().error;
      if (fault) {
        e.killed = true;  // a failed routine is reported once and never resumed again
        Report(fault);
      }
    }
  }
  // Thrown after EndPass has run, so the scheduler is ready for the next pass; the exchange keeps
  // the error from being thrown twice.
  if (pendingError_) std::rethrow_exception(std::exchange(pendingError_, nullptr));
}

}  // namespace vexa::host
