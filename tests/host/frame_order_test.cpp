// One trace pins the whole frame order over two frames: time, the inbox, input, Start, Update,
// routines, tweens, media, scene loads, destruction and drawing all record into one list, so any
// reordering of the frame's steps fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/routine.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

std::vector<std::string>* gTrace = nullptr;

void Trace(std::string s) { gTrace->push_back(std::move(s)); }

struct Noted : Behaviour {
  std::string label;
  void Awake() override { Trace(label + ".Awake"); }
  void OnDisable() override { Trace(label + ".OnDisable"); }
  void OnDestroy() override { Trace(label + ".OnDestroy"); }
};

Routine Ticker() {
  for (;;) {
    co_await NextFrame();
    Trace("routine");
  }
}

struct Driver : Behaviour {
  void Start() override { Trace("Start"); }
  void Update() override {
    int frame = Engine::Current().time().frameCount();
    Trace("Update");
    if (frame == 1) {
      GameObject::Destroy(GameObject::Find("victim1"));
      Engine::Current().scenes().LoadSceneAsync(7, LoadSceneMode::Additive);
    } else if (frame == 2) {
      GameObject::Destroy(GameObject::Find("victim2"));
    }
  }
};

Noted& MakeNoted(const char* name) {
  Noted& n = GameObject::Create(name).AddComponent<Noted>();
  n.label = name;
  return n;
}

TEST(FrameOrderTest, EveryStepOfTwoFramesInItsPlace) {
  std::vector<std::string> trace;
  gTrace = &trace;
  {
    TestHost host;
    host.scenes().RegisterScene(7, "Extra", [] {
      Trace("build");
      MakeNoted("loaded");
    });
    MakeNoted("victim1");
    MakeNoted("victim2");
    Driver& driver = GameObject::Create("driver").AddComponent<Driver>();
    driver.StartRoutine(Ticker());
    float value = 0;
    host.tweens().To([&] { return value; }, [&](float v) { value = v; Trace("tween"); }, 1.0f, 10.0f);
    std::vector<HookHandle> hooks;
    for (auto [stage, name] : {std::pair{FrameStage::Inbox, "inbox"}, std::pair{FrameStage::Input, "input"},
                               std::pair{FrameStage::Media, "media"}, std::pair{FrameStage::Draw, "draw"}}) {
      std::string label = name;
      hooks.push_back(host.Hook(stage, [label, &host] {
        std::string extra;
        // The inbox runs before this frame's input snapshot, the Input stage right after it.
        if (label == "inbox" || label == "input") extra = host.input().GetMouseButtonDown() ? " down" : " up";
        Trace(label + extra);
      }));
    }
    host.Post([&host] { Trace("posted in frame " + std::to_string(host.time().frameCount())); });
    host.input().Tap({5, 5});
    trace.clear();

    host.Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{
                         // frame 1
                         "posted in frame 1", "inbox up", "input down", "Start", "Update", "routine", "tween", "media",
                         "victim1.OnDisable", "victim1.OnDestroy", "draw",
                         // frame 2: the load asked for in frame 1 swaps in before frame 2's destruction
                         "inbox down", "input up", "Update", "routine", "tween", "media", "build", "loaded.Awake",
                         "victim2.OnDisable", "victim2.OnDestroy", "draw"}));
    trace.clear();
  }
  gTrace = nullptr;
}

}  // namespace
}  // namespace vexa::host
