// What a touch ray costs as the battle fills: one cast from the main camera against every enemy's
// box collider (each under its enemy's root, turned and scaled like the real ones) and the
// ground. The figure to watch is the time per collider, which must stay well under a microsecond.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/host/quiet_engine_config.h"
#include "host/box_collider.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/physics.h"

namespace vexa::host {
namespace {

void Populate(Engine& engine, int enemies) {
  GameObject& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 8, -14});
  cam.transform().SetEulerAngles({25, 0, 0});
  cam.AddComponent<Camera>();
  GameObject& ground = GameObject::Create("Ground");
  ground.SetLayer(LayerMask::kEnvironment);
  ground.transform().SetPosition({0, -0.5f, 20});
  ground.AddComponent<BoxCollider>().size = {40, 1, 60};
  Random& random = engine.random();
  for (int i = 0; i < enemies; ++i) {
    GameObject& root = GameObject::Create("Enemy");
    root.SetLayer(LayerMask::kEnemies);
    root.transform().SetPosition({random.Range(-15.0f, 15.0f), 0, random.Range(0.0f, 45.0f)});
    root.transform().SetEulerAngles({0, random.Range(150.0f, 210.0f), 0});
    root.transform().SetLocalScale({1.2f, 1.2f, 1.2f});
    GameObject& body = GameObject::Create("Body");
    body.SetLayer(LayerMask::kEnemies);
    body.transform().SetParent(&root.transform(), false);
    BoxCollider& box = body.AddComponent<BoxCollider>();
    box.center = {0, 1, 0};
    box.size = {0.8f, 2.0f, 0.6f};
  }
}

void RayCast(benchmark::State& state, LayerMask mask) {
  Engine engine(QuietConfig(true));
  const int enemies = static_cast<int>(state.range(0));
  Populate(engine, enemies);
  engine.Step(1.0f / 60.0f);
  Camera* camera = Camera::main();
  Random& random = engine.random();
  int hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Ray ray = camera->ScreenPointToRay(Vec2{random.Range(0.0f, 720.0f), random.Range(0.0f, 1280.0f)});
    state.ResumeTiming();
    RaycastHit hit;
    hits += engine.physics().Raycast(ray, hit, Physics::kInfinity, mask) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  const double colliders = enemies + 1;
  state.counters["colliders"] = colliders;
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  // Seconds per collider tested, shown as a time.
  state.counters["per_collider"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * colliders, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RayCastEnemies(benchmark::State& state) { RayCast(state, LayerMask::GetMask({"Enemies"})); }
void BM_RayCastEverything(benchmark::State& state) { RayCast(state, LayerMask::Everything()); }
BENCHMARK(BM_RayCastEnemies)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayCastEverything)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vexa::host
