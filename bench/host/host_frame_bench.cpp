// What one frame costs as a scene grows: behaviours updating, routines waiting and tweens running.
// A battle holds a few hundred live objects; the per-object cost is the figure to watch.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/host/quiet_engine_config.h"
#include "host/behaviour.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/routine.h"

namespace vexa::host {
namespace {

struct Walker : Behaviour {
  float speed = 1.0f;
  void Update() override {
    transform().SetLocalPosition(transform().localPosition() + Vec3{speed * Engine::Current().time().deltaTime(), 0, 0});
  }
};

Routine Patrol() {
  for (;;) co_await Wait(0.5f);
}

void BM_FrameWithWalkers(benchmark::State& state) {
  Engine engine(QuietConfig());
  for (int i = 0; i < state.range(0); ++i) {
    Walker& w = GameObject::Create("walker").AddComponent<Walker>();
    w.StartRoutine(Patrol());
    engine.tweens().To([&w] { return w.speed; }, [&w](float v) { w.speed = v; }, 2.0f, 1.0f).SetLoops(-1);
  }
  engine.Step(1.0f / 60.0f);  // every walker has started
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithWalkers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyPerFrame(benchmark::State& state) {
  Engine engine(QuietConfig());
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      GameObject::Destroy(GameObject::Create("shot"));
    }
    engine.Step(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateAndDestroyPerFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vexa::host
