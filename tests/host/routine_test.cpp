/*
 * Checks how coroutines started on a behaviour wait, resume, finish and get cancelled. Each test
 * starts a Routine on an Owner, steps the host by frames and reads what the coroutine wrote
 * through the pointers it was given. A routine runs up to its first wait before any frame is
 * stepped, so counts and logs already hold an entry at that point. Waits in seconds turn into
 * frame numbers at 1/60 s a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

// Adds nothing to Behaviour; the tests only need a component that can start routines.
struct Owner : Behaviour {};

// Records the frame number on both sides of a single wait, so the difference between the entries
// is the length of the wait in frames.
Routine Marks(std::vector<int>* frames, bool realTime, float seconds) {
  frames->push_back(Engine::Current().time().frameCount());
  if (realTime) co_await WaitRealtime(seconds);
  else co_await Wait(seconds);
  frames->push_back(Engine::Current().time().frameCount());
}

TEST(RoutineTest, GameWaitSlowsUnderTimeScaleButRealWaitDoesNot) {
  TestHost host;
  Owner& owner = GameObject::Create("o").AddComponent<Owner>();
  host.time().SetTimeScale(0.5f);
  std::vector<int> game, real;
  owner.StartRoutine(Marks(&game, false, 1.0f));
  owner.StartRoutine(Marks(&real, true, 1.0f));
  // Both ran eagerly up to their first wait, before any frame.
  EXPECT_EQ(game, (std::vector<int>{0}));
  EXPECT_EQ(real, (std::vector<int>{0}));
  host.Frames(120);
  // One real second is 60 frames. At half time scale each frame adds only 1/120 s of game time, so
  // the game wait takes 120.
  EXPECT_EQ(real, (std::vector<int>{0, 60}));
  EXPECT_EQ(game, (std::vector<int>{0, 120}));
}

Routine Steps(std::vector<std::string>* log, bool* flag) {
  log->push_back("begin");
  co_await NextFrame();
  log->push_back("next");
  // The lambda copies the pointer and not the bool, so each check sees the value the test holds at
  // that moment.
  co_await WaitUntil([flag] { return *flag; });
  log->push_back("until");
  co_await WaitWhile([flag] { return *flag; });
  log->push_back("while");
}

TEST(RoutineTest, FrameAndPredicateWaits) {
  TestHost host;
  Owner& owner = GameObject::Create("o").AddComponent<Owner>();
  std::vector<std::string> log;
  bool flag = true;  // already true: a wait still yields at least one frame
  RoutineHandle h = owner.StartRoutine(Steps(&log, &flag));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  host.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "next"}));
  host.Frames(1);
  EXPECT_EQ(log.back(), "until");
  // The flag stays true, so WaitWhile holds through these frames. Once it is false, the next frame
  // resumes the routine, which then runs off its end and stops counting as running.
  host.Frames(3);
  EXPECT_EQ(log.back(), "until");
  flag = false;
  host.Frames(1);
  EXPECT_EQ(log.back(), "while");
  EXPECT_FALSE(owner.IsRoutineRunning(h));
}

// Counts once before its first wait, so after n frames the count is n + 1. It never returns, so
// only being killed can stop it.
Routine Counter(int* count) {
  for (;;) {
    ++*count;
    co_await NextFrame();
  }
}

TEST(RoutineTest, KilledWithOwnerDeactivationDestructionAndByHandle) {
  TestHost host;
  GameObject& a = GameObject::Create("a");
  Owner& ownerA = a.AddComponent<Owner>();
  Owner& ownerB = GameObject::Create("b").AddComponent<Owner>();
  Owner& ownerC = GameObject::Create("c").AddComponent<Owner>();
  int ca = 0, cb = 0, cc = 0;
  ownerA.StartRoutine(Counter(&ca));
  ownerB.StartRoutine(Counter(&cb));
  RoutineHandle hc = ownerC.StartRoutine(Counter(&cc));
  host.Frames(2);
  // One run at the start plus two frames. The three owners then lose their routines in three
  // different ways, and each count must stay at 3.
  EXPECT_EQ(ca, 3);
  a.SetActive(false);
  GameObject::Destroy(ownerB.gameObject());
  ownerC.StopRoutine(hc);
  host.Frames(3);
  a.SetActive(true);  // reactivation does not bring a killed routine back
  host.Frames(2);
  EXPECT_EQ(ca, 3);
  EXPECT_EQ(cb, 3);
  EXPECT_EQ(cc, 3);
  // Zero shows that the killed routines left the scheduler and are not merely being skipped.
  EXPECT_EQ(host.routines().runningCount(), 0u);
}

TEST(RoutineTest, DisablingTheBehaviourDoesNotStopItsRoutines) {
  TestHost host;
  Owner& owner = GameObject::Create("o").AddComponent<Owner>();
  int count = 0;
  owner.StartRoutine(Counter(&count));
  // Disabling the component is weaker than deactivating its object: the count goes on to 1 + 2 =
  // 3.
  owner.SetEnabled(false);
  host.Frames(2);
  EXPECT_EQ(count, 3);
}

Routine DeactivateSelf(GameObject* self, int* after) {
  co_await NextFrame();
  self->SetActive(false);  // kills this very routine; it must finish this step safely and stop
  // A running coroutine cannot be cut off between two waits, so this line still executes. The
  // pointer is a parameter kept in the coroutine's frame, so that frame must not be freed inside
  // SetActive.
  ++*after;
  co_await NextFrame();
  ++*after;
}

TEST(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsSafely) {
  TestHost host;
  GameObject& o = GameObject::Create("o");
  Owner& owner = o.AddComponent<Owner>();
  int after = 0;
  owner.StartRoutine(DeactivateSelf(&o, &after));
  // Enough frames to reach the second increment if the routine were still alive.
  host.Frames(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(host.routines().runningCount(), 0u);
}

Routine Inner(std::vector<int>* frames) {
  co_await Wait(0.5f);
  frames->push_back(Engine::Current().time().frameCount());
}

Routine Outer(std::vector<int>* frames) {
  co_await Inner(frames);
  frames->push_back(Engine::Current().time().frameCount());
  co_await Wait(0.1f);
  frames->push_back(Engine::Current().time().frameCount());
}

TEST(RoutineTest, NestedRoutineResumesItsCallerInTheSameFrame) {
  TestHost host;
  Owner& owner = GameObject::Create("o").AddComponent<Owner>();
  std::vector<int> frames;
  owner.StartRoutine(Outer(&frames));
  host.Frames(40);
  // The inner 0.5 s wait ends in frame 30 and the caller goes on in that same frame, so 30 appears
  // twice. Its own 0.1 s adds 6 frames, which gives 36.
  EXPECT_EQ(frames, (std::vector<int>{30, 30, 36}));
}

TEST(RoutineTest, InactiveOwnerRefusesARoutine) {
  TestHost host;
  GameObject& o = GameObject::Create("o");
  Owner& owner = o.AddComponent<Owner>();
  o.SetActive(false);
  int count = 0;
  RoutineHandle h = owner.StartRoutine(Counter(&count));
  EXPECT_FALSE(h);
  host.Frames(2);
  // The part before the first wait has run although the start was refused, but no frame resumes
  // it.
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(host.Logged("inactive", LogLevel::Warning));
}

// The exception comes out of the predicate, which is first evaluated when a frame is stepped and
// not when the routine starts.
Routine ThrowingWait() {
  co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
}

// Makes the end of a coroutine's frame visible: as a local of Guarded, whose loop has no exit, it
// is destroyed only when that frame is.
struct SetOnDestroy {
  bool* flag;
  ~SetOnDestroy() { *flag = true; }
};

Routine Guarded(bool* frameDestroyed) {
  SetOnDestroy guard{frameDestroyed};
  for (;;) co_await NextFrame();
}

TEST(RoutineTest, FaultyRoutineIsDroppedOnceAndTheSchedulerStaysSound) {
  {
    TestHostOptions options;
    // Here the exception is logged and stepping goes on. Were the routine kept, three frames would
    // log the message three times.
    options.catchExceptions = true;
    TestHost host(options);
    Owner& owner = GameObject::Create("o").AddComponent<Owner>();
    owner.StartRoutine(ThrowingWait());
    host.Frames(3);
    auto lines = std::count_if(host.logLines().begin(), host.logLines().end(),
                               [](const LogLine& l) { return l.text.find("bad predicate") != std::string::npos; });
    EXPECT_EQ(lines, 1) << "a routine that failed is not resumed again";
    EXPECT_EQ(host.routines().runningCount(), 0u);
  }
  TestHost host;  // faults propagate to the test
  Owner& owner = GameObject::Create("o").AddComponent<Owner>();
  bool destroyed = false;
  RoutineHandle guarded = owner.StartRoutine(Guarded(&destroyed));
  owner.StartRoutine(ThrowingWait());
  EXPECT_THROW(host.Frames(1), std::runtime_error);
  // The frame has to be gone before the test returns. The bool is declared after the host and so
  // dies first, and the guard's destructor writes to it.
  owner.StopRoutine(guarded);
  EXPECT_TRUE(destroyed) << "a stopped routine's frame is freed at once, even after a fault";
  EXPECT_EQ(host.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace vexa::host
