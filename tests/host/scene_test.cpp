#include <gtest/gtest.h>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/ref.h"
#include "host/singleton.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

struct Marker : Behaviour {
  int starts = 0;
  int destroys = 0;
  void Start() override { ++starts; }
};

class Manager : public Singleton<Manager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.Manager";
  int value = 0;
};

class SelfAsking : public Singleton<SelfAsking> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.SelfAsking";
  void Awake() override { selfInAwake = &Instance(); }
  SelfAsking* selfInAwake = nullptr;
};

void RegisterScenes(SceneManager& scenes) {
  scenes.RegisterScene(kSplashSceneIndex, "Splash", [] { GameObject::Create("splash-root").SetTag("Loading"); });
  scenes.RegisterScene(kMenuSceneIndex, "Menu", [] {
    GameObject::Create("menu-root").AddComponent<Marker>();
    GameObject::Create("MainCamera").SetTag("MainCamera");
  });
  scenes.RegisterScene(kLevelSceneIndex, "Level", [] { GameObject::Create("level-root").AddComponent<Marker>(); });
}

TEST(SceneTest, SingleLoadReplacesSceneButKeepsPersistentObjects) {
  TestHost host;
  RegisterScenes(host.scenes());
  ASSERT_TRUE(host.scenes().LoadScene(kMenuSceneIndex));
  GameObject& keeper = GameObject::Create("keeper");
  keeper.AddComponent<Marker>();
  GameObject::DontDestroyOnLoad(keeper);
  Ref<GameObject> menuRoot(GameObject::Find("menu-root"));
  host.Frames(1);

  auto op = host.scenes().LoadSceneAsync(kLevelSceneIndex);
  EXPECT_FALSE(op->done());
  host.Frames(1);  // the request frame's successor carries it out
  EXPECT_TRUE(op->done());
  EXPECT_TRUE(op->succeeded());
  EXPECT_FALSE(menuRoot) << "the old scene's objects are gone";
  EXPECT_NE(GameObject::Find("level-root"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(keeper.GetComponent<Marker>()->starts, 1) << "a persistent object does not start again";
  EXPECT_EQ(host.scenes().activeScene().buildIndex, kLevelSceneIndex);
  EXPECT_EQ(GameObject::Find("level-root")->GetComponent<Marker>()->starts, 0) << "new objects start next frame";
  host.Frames(1);
  EXPECT_EQ(GameObject::Find("level-root")->GetComponent<Marker>()->starts, 1);
}

TEST(SceneTest, PersistingAChildDetachesItFromItsScene) {
  TestHost host;
  RegisterScenes(host.scenes());
  host.scenes().LoadScene(kMenuSceneIndex);
  GameObject& canvas = GameObject::Create("canvas");
  GameObject& panel = GameObject::Create("panel");
  panel.transform().SetParent(&canvas.transform());
  canvas.transform().SetPosition({3, 0, 0});
  GameObject::DontDestroyOnLoad(panel);
  EXPECT_EQ(panel.transform().parent(), nullptr);
  EXPECT_EQ(panel.transform().position(), (Vec3{3, 0, 0}));
  host.scenes().LoadScene(kLevelSceneIndex);
  EXPECT_EQ(GameObject::Find("canvas"), nullptr);
  EXPECT_NE(GameObject::Find("panel"), nullptr);
}

TEST(SceneTest, AdditiveLoadUnloadAndUnknownIndex) {
  TestHost host;
  RegisterScenes(host.scenes());
  host.scenes().LoadScene(kMenuSceneIndex);
  auto add = host.scenes().LoadSceneAsync(kSplashSceneIndex, LoadSceneMode::Additive);
  host.Frames(1);
  ASSERT_TRUE(add->done());
  EXPECT_NE(GameObject::Find("menu-root"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Loading").size(), 1u);
  EXPECT_EQ(host.scenes().activeScene().buildIndex, kMenuSceneIndex);
  auto unload = host.scenes().UnloadSceneAsync(kSplashSceneIndex);
  host.Frames(1);
  EXPECT_TRUE(unload->succeeded());
  EXPECT_EQ(GameObject::FindWithTag("Loading"), nullptr);
  EXPECT_NE(GameObject::Find("menu-root"), nullptr);

  auto bad = host.scenes().LoadSceneAsync(7);
  EXPECT_TRUE(bad->done());
  EXPECT_FALSE(bad->succeeded());
  EXPECT_TRUE(host.Logged("not registered", LogLevel::Error));
}

TEST(SceneTest, ImmediateLoadFromInsideAFrameIsDeferredNotFatal) {
  TestHost host;
  RegisterScenes(host.scenes());
  host.scenes().LoadScene(kMenuSceneIndex);
  struct Switcher : Behaviour {
    bool after = false;
    void Update() override {
      Engine::Current().scenes().LoadScene(kLevelSceneIndex);
      after = gameObject().name() == "switcher";  // still safe to touch itself
    }
  };
  Switcher& s = GameObject::Create("switcher").AddComponent<Switcher>();
  Ref<Switcher> ref(s);
  host.Frames(1);
  EXPECT_TRUE(ref && ref->after);
  EXPECT_TRUE(host.Logged("during a frame", LogLevel::Warning));
  host.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(host.scenes().activeScene().buildIndex, kLevelSceneIndex);
}

TEST(SceneTest, FindWithTagSkipsInactiveAndPrefersFirstCreated) {
  TestHost host;
  GameObject& first = GameObject::Create("cam1");
  GameObject& second = GameObject::Create("cam2");
  first.SetTag("MainCamera");
  second.SetTag("MainCamera");
  EXPECT_EQ(GameObject::FindWithTag("MainCamera"), &first);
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
  EXPECT_EQ(GameObject::Find("(singleton) VEXA.Manager"), nullptr);
}

TEST(SingletonTest, CreatesOnceAndForgetsDestroyedInstance) {
  TestHost host;
  EXPECT_EQ(Manager::TryInstance(), nullptr) << "the query never creates";
  EXPECT_EQ(host.world().objects().size(), 0u);
  Manager& created = Manager::Instance();
  EXPECT_EQ(created.gameObject().name(), "(singleton) VEXA.Manager");
  EXPECT_EQ(&Manager::Instance(), &created);
  EXPECT_EQ(host.world().objects().size(), 1u);
  EXPECT_EQ(created.gameObject().scene(), host.scenes().activeScene().handle) << "the accessor never persists it";

  GameObject::Destroy(created.gameObject());
  EXPECT_EQ(Manager::TryInstance(), nullptr) << "a destroyed instance reads as absent at once";
  host.Frames(1);
  Manager& again = Manager::Instance();
  EXPECT_EQ(again.value, 0);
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

TEST(SingletonTest, AwakeAskingForItselfMakesNoDuplicate) {
  TestHost host;
  SelfAsking& s = SelfAsking::Instance();
  EXPECT_EQ(s.selfInAwake, &s);
  EXPECT_EQ(host.world().objects().size(), 1u);
}

}  // namespace
}  // namespace vexa::host
