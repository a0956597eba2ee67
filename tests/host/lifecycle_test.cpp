/*
 * Pins down when behaviour callbacks run and in what order: on creation, in each frame, on
 * enabling and activation, on destruction and at shutdown. Recorder writes a labelled entry for
 * each callback through gTrace into the fixture's list, and its onUpdate hook lets a test act from
 * inside a frame. Tests step a TestHost by whole frames and compare what Take returns, emptying
 * the list first where setup entries would get in the way. Others check templates, component
 * lookups and how an exception in a callback is handled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/ref.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

// Valid from SetUp to TearDown. A TestHost local to a test body is torn down before TearDown, so
// its shutdown callbacks still find the list.
std::vector<std::string>* gTrace = nullptr;

void Trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

// The label is a constructor argument because Awake runs inside AddComponent; a label assigned
// afterwards would be missing from the Awake and OnEnable entries.
class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string label = "r") : label(std::move(label)) {}
  void Awake() override { Trace(label + ".Awake"); }
  void OnEnable() override { Trace(label + ".OnEnable"); }
  void Start() override { Trace(label + ".Start"); }
  void Update() override {
    Trace(label + ".Update");
    // Runs after the Update entry is written, so whatever the hook triggers at once is listed
    // after it. The check is needed because calling an empty std::function throws.
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Trace(label + ".OnDisable"); }
  void OnDestroy() override { Trace(label + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { Trace(label + ".Pause(" + (p ? "1" : "0") + ")"); }
  void OnApplicationFocus(bool f) override { Trace(label + ".Focus(" + (f ? "1" : "0") + ")"); }
  std::string label;
  std::function<void(Recorder&)> onUpdate;
};

// Lower values run first: -100 goes before -90, and both go before a plain Recorder, which
// declares no order of its own.
struct Early : Recorder {
  static constexpr int kExecutionOrder = -100;
  Early() : Recorder("early") {}
};
struct Later : Recorder {
  static constexpr int kExecutionOrder = -90;
  Later() : Recorder("later") {}
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gTrace = &trace; }
  void TearDown() override { gTrace = nullptr; }
  // Returns the entries recorded since the last call and leaves the list empty.
  std::vector<std::string> Take() { return std::exchange(trace, {}); }
  std::vector<std::string> trace;
};

TEST_F(LifecycleTest, CallbackOrderAcrossFramesWithExecutionOrder) {
  TestHost host;
  // Created in reverse of the wanted start order: execution order must win over creation order.
  GameObject::Create("a").AddComponent<Recorder>("plain");
  GameObject::Create("b").AddComponent<Later>();
  GameObject::Create("c").AddComponent<Early>();
  // No frame has run yet: Awake and OnEnable come straight from AddComponent, so they follow
  // creation order and ignore the execution order.
  EXPECT_EQ(Take(), (std::vector<std::string>{"plain.Awake", "plain.OnEnable", "later.Awake", "later.OnEnable",
                                              "early.Awake", "early.OnEnable"}));
  host.Frames(1);
  // All starts come before the first Update, and both passes follow the execution order.
  EXPECT_EQ(Take(), (std::vector<std::string>{"early.Start", "later.Start", "plain.Start", "early.Update",
                                              "later.Update", "plain.Update"}));
  host.Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"early.Update", "later.Update", "plain.Update"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  TestHost host;
  auto& spawner = GameObject::Create("spawner").AddComponent<Recorder>("spawner");
  bool spawned = false;
  spawner.onUpdate = [&](Recorder&) {
    // Keeps the hook from creating another child in the second frame.
    if (spawned) return;
    spawned = true;
    GameObject::Create("child").AddComponent<Recorder>("child");
  };
  Take();
  host.Frames(1);
  // The child awakes in the middle of the spawner's Update, but its Start has to wait because this
  // frame's starts are already done.
  EXPECT_EQ(Take(), (std::vector<std::string>{"spawner.Start", "spawner.Update", "child.Awake", "child.OnEnable"}));
  host.Frames(1);
  // The child's Start comes ahead of the spawner's Update, since starts run before any Update of
  // the frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"child.Start", "spawner.Update", "child.Update"}));
}

TEST_F(LifecycleTest, DestroyStopsCallbacksAtOnceAndRemovesAtEndOfFrame) {
  TestHost host;
  GameObject& victim = GameObject::Create("victim");
  auto& v = victim.AddComponent<Recorder>("victim");
  // Early's execution order puts the killer's Update ahead of the victim's, so the victim is
  // destroyed before its own turn in that frame.
  auto& killer = GameObject::Create("killer").AddComponent<Early>();
  Ref<Recorder> ref(v);
  Ref<GameObject> objRef(victim);
  host.Frames(1);
  Take();
  bool sawNullDuringFrame = false;
  killer.onUpdate = [&](Recorder&) {
    if (!ref) return;
    GameObject::Destroy(victim);
    // Both handles must read as null right after Destroy, although the object itself is not
    // removed until the end of the frame.
    sawNullDuringFrame = !ref && !objRef;
  };
  host.Frames(1);
  // The victim updates after the killer, yet gets no Update once destroyed; its end-of-frame
  // callbacks come after every update of the frame.
  EXPECT_TRUE(sawNullDuringFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"early.Update", "victim.OnDisable", "victim.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
  // The killer is the one object left in the world.
  EXPECT_EQ(host.world().objects().size(), 1u);
}

TEST_F(LifecycleTest, ChildAndParentDestroyedInOneFrameEachGetOneOnDestroy) {
  TestHost host;
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child");
  GameObject& moved = GameObject::Create("moved");
  child.transform().SetParent(&parent.transform());
  moved.transform().SetParent(&parent.transform());
  parent.AddComponent<Recorder>("parent");
  child.AddComponent<Recorder>("child");
  moved.AddComponent<Recorder>("moved");
  host.Frames(1);
  Take();
  // The child is now marked twice, once directly and once through its parent, and must still get a
  // single OnDestroy.
  GameObject::Destroy(child);  // the child first, then its parent, in the same frame
  GameObject::Destroy(parent);
  // Destroyed with its parent, then moved out of the doomed tree before the end of the frame.
  moved.transform().SetParent(nullptr);
  host.Frames(1);
  // Counting entries checks that each callback ran once without fixing the order between the three
  // objects.
  std::vector<std::string> t = Take();
  for (const char* label : {"parent", "child", "moved"}) {
    EXPECT_EQ(std::count(t.begin(), t.end(), std::string(label) + ".OnDestroy"), 1) << label;
    EXPECT_EQ(std::count(t.begin(), t.end(), std::string(label) + ".OnDisable"), 1) << label;
  }
  EXPECT_TRUE(host.world().objects().empty());
}

TEST_F(LifecycleTest, DisabledBehaviourAwakensButNeverStartsUntilEnabled) {
  TestHost host;
  GameObject& o = GameObject::Create("o");
  auto& r = o.AddComponent<Recorder>("r");
  r.SetEnabled(false);
  // Drops the Awake, OnEnable and OnDisable entries: the behaviour was enabled for a moment before
  // SetEnabled(false).
  Take();
  host.Frames(3);
  EXPECT_TRUE(Take().empty()) << "a disabled behaviour must not start or update";
  r.SetEnabled(true);
  // OnEnable runs inside SetEnabled, with no frame in between, while Start waits for the next
  // frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable"}));
  host.Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.Update"}));
  // A second life of enable/disable never starts it again.
  r.SetEnabled(false);
  r.SetEnabled(true);
  host.Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeAndSilencesChildren) {
  TestHost host;
  GameObject& parent = GameObject::Create("parent");
  // Deactivated before the child is attached, so the child's recorder is added under an inactive
  // parent and does not awake.
  parent.SetActive(false);
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform());
  child.AddComponent<Recorder>("child");
  host.Frames(2);
  EXPECT_TRUE(Take().empty());
  // The child's own flag stays true; it is inactive through its parent, so activating the parent
  // is enough to wake it.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  host.Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"child.Start", "child.Update"}));
  parent.SetActive(false);
  host.Frames(1);
  // A frame has passed since the parent was deactivated, so the lack of an Update entry shows that
  // the child was skipped.
  EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable"}));
}

TEST_F(LifecycleTest, TemplateBuilderValuesAreSeenByAwake) {
  TestHost host;
  struct Tuned : Behaviour {
    int speed = 1;
    int seenInAwake = 0;
    void Awake() override { seenInAwake = speed; }
  };
  // The builder sets speed after AddComponent, yet Awake must see 7 and not the default 1, so
  // Awake has to wait until the builder has finished.
  ObjectTemplate enemy("Enemy", [](GameObject& root) {
    root.AddComponent<Tuned>().speed = 7;
    GameObject& hand = GameObject::Create("RightHand");
    hand.transform().SetParent(&root.transform(), false);
    hand.transform().SetLocalPosition({1, 0, 0});
  });
  GameObject& parent = GameObject::Create("enemies");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& copy = GameObject::Instantiate(enemy, &parent.transform());
  EXPECT_EQ(copy.name(), "Enemy");
  EXPECT_EQ(copy.GetComponent<Tuned>()->seenInAwake, 7);
  ASSERT_NE(copy.transform().Find("RightHand"), nullptr);
  // The parent stands at x = 10 and the hand at local x = 1, so the hand lands at 11 with the
  // copy's root directly on its parent.
  EXPECT_EQ(copy.transform().Find("RightHand")->position(), (Vec3{11, 0, 0}));
  GameObject& placed = GameObject::Instantiate(enemy, Vec3{0, 0, 5}, Quaternion::identity());
  EXPECT_EQ(placed.transform().position(), (Vec3{0, 0, 5}));
}

TEST_F(LifecycleTest, ComponentLookupsFollowHierarchyOrderAndActivity) {
  TestHost host;
  struct Label : Behaviour {};
  GameObject& root = GameObject::Create("root");
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  GameObject& a1 = GameObject::Create("a1");
  a.transform().SetParent(&root.transform());
  b.transform().SetParent(&root.transform());
  a1.transform().SetParent(&a.transform());
  Label& la1 = a1.AddComponent<Label>();
  Label& lb = b.AddComponent<Label>();
  // The search goes depth first: a1 lies under a, which was attached before b, so a1's label is
  // found ahead of b's although it sits one level deeper.
  EXPECT_EQ(root.GetComponentInChildren<Label>(), &la1);
  EXPECT_EQ(root.GetComponentsInChildren<Label>(), (std::vector<Label*>{&la1, &lb}));
  a.SetActive(false);
  // Deactivating a also makes a1 inactive in the hierarchy, so the search passes over it and finds
  // b's label.
  EXPECT_EQ(root.GetComponentInChildren<Label>(), &lb);
  // Passing true includes components on inactive objects, so both labels are counted.
  EXPECT_EQ(root.GetComponentsInChildren<Label>(true).size(), 2u);
  EXPECT_EQ(GameObject::FindObjectOfType<Label>(), &lb);
  // The search upwards begins with the object itself, and here it answers even though that object
  // is inactive.
  EXPECT_EQ(la1.gameObject().GetComponentInParent<Label>(), &la1);
}

TEST_F(LifecycleTest, PauseAndFocusReachActiveBehavioursNextFrame) {
  TestHost host;
  GameObject::Create("on").AddComponent<Recorder>("on");
  GameObject& off = GameObject::Create("off");
  off.AddComponent<Recorder>("off");
  off.SetActive(false);
  host.Frames(1);
  Take();
  host.application().PostPause(true);
  host.application().PostFocus(false);
  EXPECT_TRUE(Take().empty()) << "notifications arrive inside the frame loop";
  host.Frames(1);
  // The notices come in the order they were posted and before the frame's Update, which still
  // runs. The inactive object gets neither.
  EXPECT_EQ(Take(), (std::vector<std::string>{"on.Pause(1)", "on.Focus(0)", "on.Update"}));
  EXPECT_TRUE(host.application().isPaused());
}

TEST_F(LifecycleTest, ShutdownDestroysPersistentObjectsToo) {
  // Held by pointer so the test can end the engine at a chosen point and then read the trace while
  // the fixture is still alive.
  auto host = std::make_unique<TestHost>();
  GameObject& keeper = GameObject::Create("keeper");
  keeper.AddComponent<Recorder>("keeper");
  GameObject::DontDestroyOnLoad(keeper);
  Ref<GameObject> ref(keeper);
  host->Frames(1);
  Take();
  host.reset();
  EXPECT_EQ(Take(), (std::vector<std::string>{"keeper.OnDisable", "keeper.OnDestroy"}));
  // The handle outlives the engine and must read as null rather than point at a removed object.
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ShutdownAskedForInsideAFrameLetsTheFrameFinish) {
  TestHost host;
  auto& quitter = GameObject::Create("quitter").AddComponent<Recorder>("quitter");
  GameObject::Create("after").AddComponent<Recorder>("after");
  // Asks for the shutdown from within an Update, while another behaviour is still waiting for its
  // turn in the same frame.
  quitter.onUpdate = [](Recorder&) { Engine::Current().Shutdown(); };
  Take();
  host.Frames(1);
  // The second object still gets its Update after the request. Then every OnDisable runs before
  // the first OnDestroy.
  EXPECT_EQ(Take(), (std::vector<std::string>{"quitter.Start", "after.Start", "quitter.Update", "after.Update",
                                              "quitter.OnDisable", "after.OnDisable", "quitter.OnDestroy",
                                              "after.OnDestroy"}));
  EXPECT_TRUE(host.isShutDown());
  EXPECT_THROW(host.Frames(1), std::logic_error) << "stepping a shut-down engine is a fault";
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, CallbackExceptionIsLoggedWhenCaught) {
  TestHostOptions options;
  // Makes the host log an exception from a callback and carry on with the frame.
  options.catchExceptions = true;
  TestHost host(options);
  auto& r = GameObject::Create("faulty").AddComponent<Recorder>("faulty");
  r.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  GameObject::Create("next").AddComponent<Recorder>("next");
  host.Frames(1);
  EXPECT_TRUE(host.Logged("boom", LogLevel::Error));
  // Searches the whole list because the setup entries were not taken out; the one thing that
  // matters is that the behaviour after the faulty one was updated.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "next.Update"), trace.end()) << "the frame goes on";
}

}  // namespace
}  // namespace vexa::host
