/*
 * Checks how scenes, the objects in them and singleton components live and die. Scenes are
 * registered as builder functions, which run when the scene is loaded. A load made between frames
 * takes effect at once, while asynchronous loads and loads asked for inside a frame are carried
 * out in the following frame. Objects, routines and tweens go with their scene unless their object
 * was made persistent. The singleton tests cover finding, creating and forgetting an instance, and
 * the link by which one component requires another.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/ref.h"
#include "host/required.h"
#include "host/singleton.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

// Scene indices of these tests (the game numbers its own scenes).
constexpr int kSplashScene = 0;
constexpr int kMenuScene = 1;
constexpr int kLevelScene = 2;

// Counts Start calls, which tells a component that survived a load from one that was started
// again.
struct Marker : Behaviour {
  int starts = 0;
  int destroys = 0;
  void Start() override { ++starts; }
};

class Manager : public Singleton<Manager> {
 public:
  // The singleton code uses this text to name the object it creates, and missing-manager faults
  // quote it too.
  static constexpr std::string_view kTypeName = "VEXA.Manager";
  int value = 0;
};

// Asks for its own instance while that instance is still being set up. The accessor must already
// know the component before Awake runs, or this call would make a second one.
class SelfAsking : public Singleton<SelfAsking> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.SelfAsking";
  void Awake() override { selfInAwake = &Instance(); }
  SelfAsking* selfInAwake = nullptr;
};

// Registers only; no object exists until a scene is loaded. The tag and the root names are what
// the tests look for to see which scene is present.
void RegisterScenes(SceneManager& scenes) {
  scenes.RegisterScene(kSplashScene, "Splash", [] { GameObject::Create("splash-root").SetTag("Loading"); });
  scenes.RegisterScene(kMenuScene, "Menu", [] {
    GameObject::Create("menu-root").AddComponent<Marker>();
    GameObject::Create("MainCamera").SetTag("MainCamera");
  });
  scenes.RegisterScene(kLevelScene, "Level", [] { GameObject::Create("level-root").AddComponent<Marker>(); });
}

TEST(SceneTest, SingleLoadReplacesSceneButKeepsPersistentObjects) {
  TestHost host;
  RegisterScenes(host.scenes());
  ASSERT_TRUE(host.scenes().LoadScene(kMenuScene));
  GameObject& keeper = GameObject::Create("keeper");
  keeper.AddComponent<Marker>();
  GameObject::DontDestroyOnLoad(keeper);
  // A Ref turns false when its object is destroyed, so it can be tested after the load, where a
  // plain pointer would dangle.
  Ref<GameObject> menuRoot(GameObject::Find("menu-root"));
  // Runs the first Start calls, so the keeper's count is 1 before the scene changes and must still
  // be 1 after it.
  host.Frames(1);

  auto op = host.scenes().LoadSceneAsync(kLevelScene);
  EXPECT_FALSE(op->done());
  host.Frames(1);  // the request frame's successor carries it out
  EXPECT_TRUE(op->done());
  EXPECT_TRUE(op->succeeded());
  EXPECT_FALSE(menuRoot) << "the old scene's objects are gone";
  EXPECT_NE(GameObject::Find("level-root"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(keeper.GetComponent<Marker>()->starts, 1) << "a persistent object does not start again";
  EXPECT_EQ(host.scenes().activeScene().buildIndex, kLevelScene);
  EXPECT_EQ(GameObject::Find("level-root")->GetComponent<Marker>()->starts, 0) << "new objects start next frame";
  host.Frames(1);
  EXPECT_EQ(GameObject::Find("level-root")->GetComponent<Marker>()->starts, 1);
}

TEST(SceneTest, PersistingAChildDetachesItFromItsScene) {
  TestHost host;
  RegisterScenes(host.scenes());
  host.scenes().LoadScene(kMenuScene);
  GameObject& canvas = GameObject::Create("canvas");
  GameObject& panel = GameObject::Create("panel");
  panel.transform().SetParent(&canvas.transform());
  // Moving the parent puts the panel at x = 3 in the world. Detaching has to keep that world
  // position rather than fall back to the local one.
  canvas.transform().SetPosition({3, 0, 0});
  GameObject::DontDestroyOnLoad(panel);
  EXPECT_EQ(panel.transform().parent(), nullptr);
  EXPECT_EQ(panel.transform().position(), (Vec3{3, 0, 0}));
  // The canvas dies with its scene; had the panel stayed its child, it would have gone too.
  host.scenes().LoadScene(kLevelScene);
  EXPECT_EQ(GameObject::Find("canvas"), nullptr);
  EXPECT_NE(GameObject::Find("panel"), nullptr);
}

TEST(SceneTest, AdditiveLoadUnloadAndUnknownIndex) {
  TestHost host;
  RegisterScenes(host.scenes());
  host.scenes().LoadScene(kMenuScene);
  auto add = host.scenes().LoadSceneAsync(kSplashScene, LoadSceneMode::Additive);
  host.Frames(1);
  ASSERT_TRUE(add->done());
  EXPECT_NE(GameObject::Find("menu-root"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Loading").size(), 1u);
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(host.scenes().activeScene().buildIndex, kMenuScene);
  auto unload = host.scenes().UnloadSceneAsync(kSplashScene);
  host.Frames(1);
  EXPECT_TRUE(unload->succeeded());
  EXPECT_EQ(GameObject::FindWithTag("Loading"), nullptr);
  EXPECT_NE(GameObject::Find("menu-root"), nullptr);

  // An unknown index fails straight away, without a frame. `done` is then true as well, so callers
  // must look at `succeeded` to tell a failure from a finished load.
  auto bad = host.scenes().LoadSceneAsync(7);
  EXPECT_TRUE(bad->done());
  EXPECT_FALSE(bad->succeeded());
  EXPECT_TRUE(host.Logged("not registered", LogLevel::Error));
}

TEST(SceneTest, ImmediateLoadFromInsideAFrameIsDeferredNotFatal) {
  TestHost host;
  RegisterScenes(host.scenes());
  host.scenes().LoadScene(kMenuScene);
  struct Switcher : Behaviour {
    bool after = false;
    void Update() override {
      // Loading at once would destroy this component while its own Update is still running, and
      // the next line would touch freed memory. The load is therefore put off and a warning
      // logged.
      Engine::Current().scenes().LoadScene(kLevelScene);
      after = gameObject().name() == "switcher";  // still safe to touch itself
    }
  };
  Switcher& s = GameObject::Create("switcher").AddComponent<Switcher>();
  // The component is destroyed in the second frame below, so the checks go through the Ref and not
  // through `s`.
  Ref<Switcher> ref(s);
  host.Frames(1);
  EXPECT_TRUE(ref && ref->after);
  EXPECT_TRUE(host.Logged("during a frame", LogLevel::Warning));
  host.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(host.scenes().activeScene().buildIndex, kLevelScene);
}

Routine SwitchScene(int index, std::vector<std::string>* log) {
  co_await Wait(0.1f);
  auto op = Engine::Current().scenes().LoadSceneAsync(index);
  log->push_back("requested");
  // Resumes once the load has been carried out, so the new scene's objects can be found from here
  // on. This line is reached only if the behaviour running the routine outlives the old scene.
  co_await WaitUntilDone(op);
  log->push_back(GameObject::Find("level-root") ? "done, level present" : "done, level missing");
}

Routine Forever(int* count) {
  // Has no end of its own; it stops when the behaviour that started it is destroyed. The caller's
  // counter must stay valid until then.
  for (;;) {
    ++*count;
    co_await NextFrame();
  }
}

TEST(SceneTest, LoadSequenceOnPersistentObjectOutlivesTheSceneItReplaces) {
  TestHost host;
  RegisterScenes(host.scenes());
  host.scenes().LoadScene(kMenuScene);
  GameObject& loader = GameObject::Create("loader");
  Marker& persistent = loader.AddComponent<Marker>();
  GameObject::DontDestroyOnLoad(loader);
  Marker& menu = *GameObject::Find("menu-root")->GetComponent<Marker>();
  std::vector<std::string> log;
  int menuTicks = 0;
  float menuTweened = 0.0f;
  // Ownership decides what survives: this routine belongs to the persistent object and finishes,
  // while the one started on the menu's behaviour is dropped during the load.
  persistent.StartRoutine(SwitchScene(kLevelScene, &log));
  menu.StartRoutine(Forever(&menuTicks));
  // A tween made by a menu behaviour dies with the menu.
  host.world().Invoke(menu, "test", [&] {
    // Ten seconds is far longer than the test runs, so a value that stops changing means the tween
    // was dropped, not that it was finished.
    host.tweens().To([&] { return menuTweened; }, [&](float v) { menuTweened = v; }, 1.0f, 10.0f);
  });
  host.Seconds(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"requested", "done, level present"}));
  // The swap has already happened here. These values are the baseline for the five further frames,
  // in which neither may change.
  int ticksAtSwap = menuTicks;
  float tweenedAtSwap = menuTweened;
  host.Frames(5);
  EXPECT_EQ(menuTicks, ticksAtSwap) << "the menu's routine died with its scene";
  EXPECT_EQ(menuTweened, tweenedAtSwap) << "the menu's tween died with its scene";
  // Guards against an empty proof: the tween must have moved before the swap for its standstill to
  // mean anything.
  EXPECT_GT(tweenedAtSwap, 0.0f);
  // One routine ran to its end and the other died with the menu, so none may be left.
  EXPECT_EQ(host.routines().runningCount(), 0u);
}

TEST(SceneTest, ObjectMadeDuringTeardownJoinsTheNewSceneInsteadOfLeaking) {
  TestHost host;
  struct MakesOnDestroy : Behaviour {
    // Creates an object while the old scene is being taken down. Tied to the dying scene, it would
    // belong to none that a later load could clear.
    void OnDestroy() override { GameObject::Create("made-in-teardown"); }
  };
  RegisterScenes(host.scenes());
  host.scenes().LoadScene(kMenuScene);
  GameObject::Create("dying").AddComponent<MakesOnDestroy>();
  host.scenes().LoadScene(kLevelScene);
  GameObject* made = GameObject::Find("made-in-teardown");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->scene(), host.scenes().activeScene().handle);
  host.scenes().LoadScene(kSplashScene);
  EXPECT_EQ(GameObject::Find("made-in-teardown"), nullptr) << "the next load removes it like any scene object";
}

TEST(SceneTest, FindWithTagSkipsInactiveAndPrefersFirstCreated) {
  TestHost host;
  GameObject& first = GameObject::Create("cam1");
  GameObject& second = GameObject::Create("cam2");
  first.SetTag("MainCamera");
  second.SetTag("MainCamera");
  EXPECT_EQ(GameObject::FindWithTag("MainCamera"), &first);
  // Deactivating the older object makes the search pass on to the next match instead of returning
  // nothing.
  first.SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("MainCamera"), &second);
  EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
}

TEST(SingletonTest, FindsExistingComponentBeforeCreating) {
  TestHost host;
  GameObject& holder = GameObject::Create("GameDataHolder");
  Manager& placed = holder.AddComponent<Manager>();
  EXPECT_EQ(&Manager::Instance(), &placed);
  EXPECT_EQ(Manager::TryInstance(), &placed);
  // The component placed by hand was adopted, so no object with the generated name may exist
  // beside it.
  EXPECT_EQ(GameObject::Find("(singleton) VEXA.Manager"), nullptr);
}

TEST(SingletonTest, CreatesOnceAndForgetsDestroyedInstance) {
  TestHost host;
  EXPECT_EQ(Manager::TryInstance(), nullptr) << "the query never creates";
  // The world must still be empty here, which shows that the query left nothing behind.
  EXPECT_EQ(host.world().objects().size(), 0u);
  Manager& created = Manager::Instance();
  EXPECT_EQ(created.gameObject().name(), "(singleton) VEXA.Manager");
  EXPECT_EQ(&Manager::Instance(), &created);
  EXPECT_EQ(host.world().objects().size(), 1u);
  EXPECT_EQ(created.gameObject().scene(), host.scenes().activeScene().handle) << "the accessor never persists it";

  // The object itself is freed later, at the end of a frame, but the singleton must stop handing
  // it out immediately.
  GameObject::Destroy(created.gameObject());
  EXPECT_EQ(Manager::TryInstance(), nullptr) << "a destroyed instance reads as absent at once";
  host.Frames(1);
  Manager& again = Manager::Instance();
  EXPECT_EQ(again.value, 0);
  // One object again: the destroyed one is gone and only its replacement remains.
  EXPECT_EQ(host.world().objects().size(), 1u);
}

TEST(SingletonTest, InstanceDoesNotOutliveItsEngine) {
  {
    TestHost host;
    Manager::Instance().value = 5;
  }
  TestHost host;
  EXPECT_EQ(Manager::TryInstance(), nullptr);
  EXPECT_EQ(Manager::Instance().value, 0);
}

class Loaded : public Singleton<Loaded> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.Loaded";
  void Awake() override { ready = true; }
  bool ready = false;
};

TEST(SingletonTest, InstanceAskedForInsideASceneBuilderIsAwakeOnReturn) {
  TestHost host;
  bool readyInBuilder = false;
  host.scenes().RegisterScene(kMenuScene, "Menu", [&] {
    // Asked for while the scene is still being built. Awake must have run before Instance returns,
    // or the builder would use a component that is not ready.
    readyInBuilder = Loaded::Instance().ready;
    GameObject::Create("menu-root");
  });
  host.scenes().LoadScene(kMenuScene);
  EXPECT_TRUE(readyInBuilder);
  // The instance belongs to the scene whose builder asked for it, so it will go when that scene is
  // replaced.
  EXPECT_EQ(Loaded::Instance().gameObject().scene(), host.scenes().activeScene().handle);
}

TEST(SingletonTest, AwakeAskingForItselfMakesNoDuplicate) {
  TestHost host;
  SelfAsking& s = SelfAsking::Instance();
  EXPECT_EQ(s.selfInAwake, &s);
  EXPECT_EQ(host.world().objects().size(), 1u);
}

struct Dependent : Behaviour {
  Required<Manager> manager;
  // Passing itself lets the link name both this component and its object in the fault when no
  // manager is found.
  void Start() override { manager.Resolve(*this); }
};

TEST(SingletonTest, ARequiredManagerThatIsMissingIsAFaultNamingBoth) {
  {
    TestHost host;
    GameObject::Create("Client").AddComponent<Dependent>();
    try {
      // With default options an exception thrown in Start passes out through Frames, so it can be
      // caught here. The line after it is reached only if nothing was thrown.
      host.Frames(1);
      ADD_FAILURE() << "no fault";
    } catch (const std::logic_error& fault) {
      const std::string message = fault.what();
      EXPECT_NE(message.find("Dependent on \"Client\""), std::string::npos) << message;
      EXPECT_NE(message.find("needs VEXA.Manager"), std::string::npos) << message;
    }
  }
  // A game that catches faults logs it and goes on with a made instance, as Instance() would.
  TestHost host(TestHostOptions{.catchExceptions = true});
  std::vector<std::string> errors;
  host.log().SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  Dependent& client = GameObject::Create("Client").AddComponent<Dependent>();
  host.Frames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("needs VEXA.Manager"), std::string::npos);
  // After the logged fault the link must lead to the very instance the singleton reports, not to a
  // private one.
  EXPECT_EQ(&*client.manager, Manager::TryInstance());
}

TEST(SingletonTest, ARequiredLinkFollowsItsManagerAndServesUsesBeforeItsOwnerStarted) {
  TestHost host;
  Manager& first = GameObject::Create("Managers").AddComponent<Manager>();
  first.value = 1;
  Dependent& client = GameObject::Create("Client").AddComponent<Dependent>();
  // Another component may call in before this one's Start: the link resolves on that use.
  EXPECT_EQ(client.manager->value, 1);
  host.Frames(1);
  EXPECT_EQ(&*client.manager, &first);
  // A manager replaced (a new stage's) is found again rather than read through a dead pointer.
  GameObject::Destroy(first.gameObject());
  // Lets the old manager actually be freed, so a link that kept its pointer would now read dead
  // memory.
  host.Frames(1);
  Manager& second = GameObject::Create("Managers").AddComponent<Manager>();
  second.value = 2;
  // The client's Start does not run a second time, so it is this use of the link that must find
  // the new manager.
  EXPECT_EQ(client.manager->value, 2);
}

}  // namespace
}  // namespace vexa::host
