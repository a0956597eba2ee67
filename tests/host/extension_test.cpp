// The host's extension points: per-type component lists, owner-bound frame hooks, the services
// slot, multi-finger input and the faults that must not pass silently.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/ref.h"
#include "host/routine.h"
#include "host/test_host.h"
#include "host/tween.h"

namespace vexa::host {
namespace {

// The id is set by the caller after AddComponent returns, so anything that runs inside
// AddComponent still sees 0.
struct Shape : Component {
  int id = 0;
};
struct Box : Shape {};
struct Ball : Shape {};
// Stands outside the Component hierarchy. The virtual destructor makes it polymorphic, which a
// run-time cast from a component across to it requires.
struct Clickable {
  virtual ~Clickable() = default;
};
struct Button : Component, Clickable {};
struct Plain : Behaviour {};

// Keeps list order and duplicates, so a comparison checks both order and membership.
std::vector<int> Ids(const std::vector<Shape*>& shapes) {
  std::vector<int> out;
  for (const Shape* s : shapes) out.push_back(s->id);
  return out;
}

TEST(ComponentListTest, KeepsCreationOrderAcrossObjectsBasesAndLateQueries) {
  TestHost host;
  auto& a = GameObject::Create("a");
  auto& b = GameObject::Create("b");
  b.AddComponent<Box>().id = 1;
  a.AddComponent<Ball>().id = 2;  // later component on an earlier object
  b.AddComponent<Ball>().id = 3;
  a.AddComponent<Button>();
  // First asked for now: filled from what exists, by component creation, not by object.
  EXPECT_EQ(Ids(host.world().ComponentsOf<Shape>()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(host.world().ComponentsOf<Box>().size(), 1u);
  // Both lists have been asked for already, so this addition must reach the existing Shape list
  // and the Box list, not just a later fill.
  GameObject::Create("c").AddComponent<Box>().id = 4;
  EXPECT_EQ(Ids(host.world().ComponentsOf<Shape>()), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(host.world().ComponentsOf<Box>().size(), 2u);
  // An interface that is not a component is found through its components.
  EXPECT_EQ(host.world().ComponentsOf<Clickable>().size(), 1u);
  EXPECT_TRUE(host.world().ComponentsOf<Plain>().empty());

  // Inactive objects stay listed; destroyed ones leave at the Destroy call, not at the flush.
  a.SetActive(false);
  EXPECT_EQ(Ids(host.world().ComponentsOf<Shape>()), (std::vector<int>{1, 2, 3, 4}));
  // Object b carried ids 1 and 3, so {1, 2, 3, 4} becomes {2, 4} at once.
  GameObject::Destroy(b);
  EXPECT_EQ(Ids(host.world().ComponentsOf<Shape>()), (std::vector<int>{2, 4}));
  host.Frames(1);
  // The frame completes the destruction, and that must not change the list a second time.
  EXPECT_EQ(Ids(host.world().ComponentsOf<Shape>()), (std::vector<int>{2, 4}));
  // Copies are listed like any new component.
  GameObject::Instantiate(a);
  // The source is inactive and holds a Ball with id 2. Its copy keeps that id and goes to the end,
  // since order follows creation.
  EXPECT_EQ(Ids(host.world().ComponentsOf<Shape>()), (std::vector<int>{2, 4, 2}));
}

TEST(ComponentListTest, WatchersHearAdditionsAndDestructionsUntilTheirHandleGoes) {
  TestHost host;
  GameObject::Create("old").AddComponent<Box>().id = 1;
  std::vector<std::string> heard;
  // The first callback hears additions and the second removals. The watch lasts as long as the
  // returned handle, so the result has to be kept.
  HookHandle watch = host.world().WatchComponents<Shape>(
      [&](Shape& s) { heard.push_back("+" + std::to_string(s.id)); },
      [&](Shape& s) {
        // Still readable when the removal is heard.
        heard.push_back("-" + std::to_string(s.id) + (s.destroyed() ? "d" : "?"));
      });
  EXPECT_EQ(heard, (std::vector<std::string>{"+1"})) << "what exists is replayed at once";
  heard.clear();
  auto& tree = GameObject::Create("parent");
  // The watcher hears "+0" during this call, and the id becomes 2 only afterwards. That is why the
  // same ball is later heard leaving as "-2d".
  Shape& ball = tree.AddComponent<Ball>();
  ball.id = 2;
  auto& child = GameObject::Create("child");
  child.transform().SetParent(&tree.transform());
  child.AddComponent<Box>();
  GameObject::Destroy(tree);  // the child's component goes with it
  // Additions are heard inside AddComponent, before the caller sets fields.
  EXPECT_EQ(heard, (std::vector<std::string>{"+0", "+0", "-2d", "-0d"}));

  // A watcher that adds a component of its own type while hearing of one does not loop or crash.
  heard.clear();
  HookHandle spawner = host.world().WatchComponents<Box>(
      [&](Box& b) {
        // The name check ends the recursion: the Box on "echo" is announced to this same watcher,
        // which then adds nothing more.
        if (b.gameObject().name() == "seven") GameObject::Create("echo").AddComponent<Box>().id = 8;
      },
      {}, false);
  GameObject::Create("seven").AddComponent<Box>().id = 7;
  // The echo's Box is added while the one on "seven" is still being announced, yet it stands
  // behind it, so a component is listed before its watchers are called.
  EXPECT_EQ(host.world().ComponentsOf<Box>().back()->id, 8);

  // Cancelling a handle and overwriting it with an empty one both end a watch; each way is used
  // once here.
  watch.Cancel();
  spawner = HookHandle();
  heard.clear();
  GameObject::Create("late").AddComponent<Box>();
  EXPECT_TRUE(heard.empty());
}

struct HookOwner : Behaviour {};

TEST(FrameHookTest, RunByOrderInsideEachStageAndDieWithOwnerOrHandle) {
  TestHost host;
  std::vector<std::string> trace;
  auto& ownerObject = GameObject::Create("owner");
  auto& owner = ownerObject.AddComponent<HookOwner>();
  // Registered before the -5 hook but runs after it, since order outranks registration.
  HookHandle late = host.Hook(FrameStage::Media, [&] { trace.push_back("media+5"); }, {.order = 5});
  HookHandle early = host.Hook(FrameStage::Media, [&] { trace.push_back("media-5"); }, {.order = -5});
  // Gives no order and so falls between -5 and 5. While it runs, its owner is the current
  // behaviour.
  HookHandle owned = host.Hook(
      FrameStage::Media,
      [&] {
        trace.push_back(std::string("owned as ") + (host.currentBehaviour() == &owner ? "owner" : "nobody"));
      },
      {.owner = &owner});
  // Registered after the Media hooks, yet heard first, because the Input stage comes earlier in
  // the frame.
  HookHandle input = host.Hook(FrameStage::Input, [&] { trace.push_back("input"); });
  // This form returns a plain number instead of a handle, so it stays until RemoveFrameHook is
  // called. With no order given, it runs after the owned hook, which was registered first.
  int legacy = host.AddFrameHook(FrameStage::Media, [&] { trace.push_back("legacy"); });
  // Declared on its own line first so that the callback can capture it by reference and reset it.
  HookHandle selfRemoving;
  selfRemoving = host.Hook(FrameStage::Draw, [&] {
    trace.push_back("draw once");
    selfRemoving = HookHandle();  // dropping its own handle while it runs
    // The returned handle is a temporary that dies at the end of this statement, taking the hook
    // with it before it can run.
    static_cast<void>(host.Hook(FrameStage::Draw, [&] { trace.push_back("never"); }));  // handle dropped at once
  });
  host.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"input", "media-5", "owned as owner", "legacy", "media+5", "draw once"}));

  trace.clear();
  GameObject::Destroy(ownerObject);
  host.RemoveFrameHook(legacy);
  early.Cancel();
  host.Frames(1);
  // Each missing entry left by a different route: owner destroyed, number removed, handle
  // cancelled, and handle reset from inside its own callback.
  EXPECT_EQ(trace, (std::vector<std::string>{"input", "media+5"}));
  EXPECT_TRUE(owned.active()) << "the handle stands; its owner is what died";
}

// Holds the handle to a hook that it also owns, so both copying and destroying the component
// affect the registration.
struct HookHolder : Behaviour {
  HookHandle hook;
  int* runs = nullptr;
  void Start() override {
    // The pointer is copied to a local so the callback captures the counter and not this
    // component.
    int* counter = runs;
    hook = Engine::Current().Hook(FrameStage::Media, [counter] { ++*counter; }, {.owner = this});
  }
};

TEST(FrameHookTest, AComponentHoldingAHookCanBeCopiedAndTheCopyHoldsNone) {
  TestHost host;
  int runs = 0;
  GameObject& original = GameObject::Create("holder");
  // The counter must be set before the first frame, because Start reads it there.
  original.AddComponent<HookHolder>().runs = &runs;
  host.Frames(1);
  EXPECT_EQ(runs, 1);
  GameObject& copy = GameObject::Instantiate(original);
  EXPECT_FALSE(copy.GetComponent<HookHolder>()->hook.active()) << "the registration stays with the original";
  host.Frames(1);
  // Both hooks run in this frame, the original's and the copy's: 1 + 2 = 3.
  EXPECT_EQ(runs, 3) << "the copy's Start registered its own hook";
  GameObject::Destroy(original);
  host.Frames(1);
  // Destroying the original ends its hook through its owner, so only the copy adds to the count: 3
  // + 1 = 4.
  EXPECT_EQ(runs, 4);
}

TEST(FrameHookTest, AHookAddedDuringItsStageFirstRunsNextFrame) {
  TestHost host;
  int runs = 0;
  HookHandle added;
  HookHandle adder = host.Hook(FrameStage::Media, [&] {
    // The active check makes the registration happen once. Order 100 puts the new hook after the
    // one now running, so a stage that walked its live list would reach it in this same frame.
    if (!added.active()) added = host.Hook(FrameStage::Media, [&] { ++runs; }, {.order = 100});
  });
  host.Frames(1);
  EXPECT_EQ(runs, 0);
  host.Frames(1);
  EXPECT_EQ(runs, 1);
}

// The interface type is the key for the registry; callers ask for it without knowing which
// implementation was registered.
struct Analytics {
  virtual ~Analytics() = default;
  virtual void Send(std::string event) = 0;
};
struct RecordingAnalytics : Analytics {
  explicit RecordingAnalytics(std::vector<std::string>& sink) : sink(sink) {}
  void Send(std::string event) override { sink.push_back(std::move(event)); }
  // A reference, so the vector must outlive every Send to this recorder.
  std::vector<std::string>& sink;
};
// Get throws when nothing is registered, so this works at shutdown only if components are
// destroyed while the services still exist.
struct QuitReporter : Behaviour {
  void OnDestroy() override { Engine::Current().services().Get<Analytics>().Send("game_quit"); }
};

TEST(ServiceRegistryTest, FoundByTypeReplacedAndStillThereForTheLastOnDestroy) {
  // Declared outside the host's block because the last event is written while the host is being
  // destroyed.
  std::vector<std::string> sent;
  {
    TestHost host;
    // The two lookups differ on a missing service: Find returns null and Get throws.
    EXPECT_EQ(host.services().Find<Analytics>(), nullptr);
    EXPECT_THROW(host.services().Get<Analytics>(), std::logic_error);
    std::vector<std::string> first;
    host.services().Register<Analytics>(std::make_unique<RecordingAnalytics>(first));
    host.services().Get<Analytics>().Send("a");
    // Registering the same type again takes over the slot, so later events reach only the new sink
    // and the size stays 1. Unique and shared pointers are both accepted.
    host.services().Register<Analytics>(std::make_shared<RecordingAnalytics>(sent));  // replaces
    host.services().Get<Analytics>().Send("b");
    EXPECT_EQ(first, (std::vector<std::string>{"a"}));
    EXPECT_EQ(host.services().size(), 1u);
    GameObject::Create("reporter").AddComponent<QuitReporter>();
  }
  // Nothing destroys the reporter explicitly, so "game_quit" can only have come from the end of
  // the host's scope.
  EXPECT_EQ(sent, (std::vector<std::string>{"b", "game_quit"}));
}

TEST(InputTest, FingersKeepTheirIdsPhasesAndEventOrder) {
  TestHost host;
  Input& in = host.input();
  // Finger 0 also drives the mouse, which is why the mouse checks below follow its press and
  // release.
  in.Press({10, 10}, 0);
  in.Press({500, 300}, 3);
  host.Frames(1);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  // GetTouch takes a position in the touch list, not a finger id: finger 3 sits at index 1.
  // FindTouch is the lookup by id.
  EXPECT_EQ(in.GetTouch(1).fingerId, 3);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_TRUE(in.GetMouseButtonDown());

  in.MoveTo({520, 300}, 3);
  in.Release(0);
  in.Release(5);  // never pressed: nothing happens
  host.Frames(1);
  // Two events from three calls, in call order across fingers; the release of finger 5 leaves no
  // trace.
  ASSERT_EQ(in.events().size(), 2u);
  EXPECT_EQ(in.events()[0].kind, PointerEventKind::Move);
  EXPECT_EQ(in.events()[0].fingerId, 3);
  EXPECT_EQ(in.events()[1].kind, PointerEventKind::Up);
  // Release is given no position, so the Up event carries the finger's last one.
  EXPECT_EQ(in.events()[1].position, (Vec2{10, 10}));
  EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(in.FindTouch(3)->phase, TouchPhase::Moved);
  // The finger went from x = 500 to 520, so the delta is 20.
  EXPECT_EQ(in.FindTouch(3)->deltaPosition, (Vec2{20, 0}));
  EXPECT_TRUE(in.GetMouseButtonUp());

  host.Frames(1);
  ASSERT_EQ(in.touchCount(), 1) << "finger 0 has gone; finger 3 is still down";
  // Indexes close up when a touch leaves: finger 3 was at index 1 and is now at 0.
  EXPECT_EQ(in.GetTouch(0).fingerId, 3);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(in.GetMouseButton());
  EXPECT_EQ(in.mousePosition(), (Vec2{10, 10})) << "the mouse keeps its last position";
  EXPECT_TRUE(in.events().empty());
  in.Cancel(3);
  host.Frames(1);
  // A cancelled touch stays listed for one frame with its own phase, distinct from Ended, and is
  // gone in the next.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  host.Frames(1);
  EXPECT_EQ(in.touchCount(), 0);

  // A hovering mouse moves the pointer only; the back key is down for one frame.
  in.Hover({300, 40});
  in.PressBackKey();
  host.Frames(1);
  EXPECT_EQ(in.mousePosition(), (Vec2{300, 40}));
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.events().empty());
  EXPECT_TRUE(in.GetBackKeyDown());
  host.Frames(1);
  EXPECT_FALSE(in.GetKeyDown(KeyCode::Escape));
}

// Each destruction creates another Chain object and destroys it too, so the queue of pending
// destructions does not run dry by itself.
struct Chain : Behaviour {
  void OnDestroy() override { GameObject::Destroy(GameObject::Create("next").AddComponent<Chain>().gameObject()); }
};

TEST(HostFaultTest, MisuseFailsLoudlyWithAMessage) {
  TestHost host;
  // A handle to something gone.
  auto& object = GameObject::Create("gone");
  Ref<GameObject> ref(object);
  Ref<GameObject> empty;
  GameObject::Destroy(object);
  // Already throws after the Destroy call, with no frame run in between. A Ref that was empty from
  // the start fails in the same way.
  EXPECT_THROW(*ref, std::logic_error);
  EXPECT_THROW(static_cast<void>(ref->name()), std::logic_error);
  EXPECT_THROW(*empty, std::logic_error);

  // An unbalanced build scope.
  EXPECT_THROW(host.world().EndBuild(), std::logic_error);
  host.world().BeginBuild();
  // A frame may not run while a build scope is open. Closing the scope makes the host usable
  // again, as the plain frame after it shows.
  EXPECT_THROW(host.Frames(1), std::logic_error);
  host.world().EndBuild();
  host.Frames(1);

  // A destroy chain that never ends is cut off, and says so.
  GameObject::Destroy(GameObject::Create("first").AddComponent<Chain>().gameObject());
  try {
    host.Frames(1);
    // Reached only if the frame did not throw.
    ADD_FAILURE() << "the cutoff passed silently";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("destroy chain"), std::string::npos) << e.what();
  }
  // The cutoff is reported twice, by the exception and as an error in the log, so it still shows
  // if a caller swallows the exception.
  EXPECT_TRUE(host.Logged("destroy chain", LogLevel::Error));
}

}  // namespace
}  // namespace vexa::host

namespace vexa::host {
namespace {

// Game code keeps handles in places that outlive an engine (a test's locals, a static cache, the
// next engine of a scene test): each must read as gone and be safe to drop afterwards.
struct Keeper : Behaviour {
  HookHandle hook;
  RoutineHandle routine;
};

// Waits for the next frame in an endless loop, so the routine is still suspended when the engine
// goes away.
host::Routine Forever() {
  for (;;) co_await NextFrame();
}

TEST(HostLifetimeTest, HandlesOutliveTheirEngineAndReadAsGone) {
  // These are declared before the host's block so that they outlive it, and outlive the second
  // engine as well.
  Ref<GameObject> object;
  Ref<Component> component;
  HookHandle hook;
  HookHandle watch;
  Tween tween;
  RoutineHandle routine;
  int runs = 0;
  {
    TestHost host;
    GameObject& o = GameObject::Create("Kept");
    auto& owner = o.AddComponent<Keeper>();
    object = Ref<GameObject>(&o);
    component = Ref<Component>(&owner);
    hook = host.Hook(FrameStage::Media, [&runs] { ++runs; });
    owner.hook = host.Hook(FrameStage::Draw, [&runs] { ++runs; }, {.owner = &owner});
    watch = host.world().WatchComponents<Keeper>([](Keeper&) {});
    tween = host.tweens().MoveLocal(o.transform(), {1, 0, 0}, 10.0f);
    routine = owner.StartRoutine(Forever());
    host.Frames(2);
    // Two hooks over two frames give 4, the count that must not move again.
    EXPECT_EQ(runs, 4);
  }
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(tween.IsActive());
  // With their engine gone, these calls have nothing left to act on and must not reach into it.
  tween.Kill();
  hook.Cancel();
  watch.Cancel();
  // A new engine knows nothing of the old one's handles.
  TestHost next;
  // A new object gives a stale Ref something to be mistaken for; the old Ref must still read as
  // gone.
  GameObject::Create("Fresh");
  next.Frames(2);
  // Still 4 after two more frames, so neither old hook was carried into the new engine.
  EXPECT_EQ(runs, 4);
  EXPECT_FALSE(object);
  EXPECT_EQ(next.world().ComponentsOf<Keeper>().size(), 0u);
}

}  // namespace
}  // namespace vexa::host
