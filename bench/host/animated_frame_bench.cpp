// What a battle frame costs with its enemies animated: each enemy walks (a behaviour moving it and
// feeding "WalkSpeed"), plays an animator with a base layer and eleven walk-style layers (one at
// weight 1), fires an attack trigger now and then, carries a box collider, and the hero casts one
// touch ray per frame. Reported per frame and per animated object.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/host/quiet_engine_config.h"
#include "host/animator.h"
#include "host/animator_controller.h"
#include "host/behaviour.h"
#include "host/box_collider.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/physics.h"

namespace vexa::host {
namespace {

// Steps a whole engine at a fixed 1/60 s and times the step, with one controller shared by the
// animators of all enemies. EnemyController describes the states, Walker feeds the trigger and
// float parameters that move an enemy through them, and Aim adds the ray. The scene is built
// first, then one untimed step lets the behaviours start, and the timed loop repeats the same
// step. Parameter names are matched by text or by hash, so the strings here must agree with those
// in EnemyController.
constexpr int kWalkSpeed = Animator::StringToHash("WalkSpeed");
constexpr int kAttack = Animator::StringToHash("Attack");

std::shared_ptr<AnimatorController> EnemyController() {
  auto c = std::make_shared<AnimatorController>("Enemy");
  c->AddTrigger("Walk").AddTrigger("Attack").AddTrigger("DeathByGun").AddBool("Disable").AddFloat("WalkSpeed", 1);
  AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("idle", 1.0f, true);
  base.AddState("walk", 0.8f, true);
  base.AddState("attack", 1.2f);
  base.AddState("death", 2.5f);
  base.AddTransition("idle", "walk").When("Walk");
  base.AddTransition("walk", "attack").When("Attack");
  // No trigger is needed to leave the attack, so a walking enemy can take the next "Attack"
  // trigger.
  base.AddTransition("attack", "walk").ExitTime(1.0f);
  base.AddAnyStateTransition("death").When("DeathByGun");
  base.SetSpeedParameter("walk", "WalkSpeed");
  base.AddEvent("walk", 0.2f, "LegOnTheGround", 0);
  base.AddEvent("walk", 0.6f, "LegOnTheGround", 1);
  // The base layer was added first and holds index 0, so i is also the layer's index. The second
  // argument runs from 0.95 to 1.45, which gives each walk layer a different value.
  for (int i = 1; i <= 11; ++i) {
    AnimatorLayer& layer = c->AddLayer("Walk" + std::to_string(i));
    layer.AddState("walk", 0.9f + 0.05f * static_cast<float>(i), true);
    layer.SetSpeedParameter("walk", "WalkSpeed");
  }
  return c;
}

struct Walker : Behaviour {
  Animator* animator = nullptr;
  float speed = 1.5f;
  int frame = 0;
  void Start() override {
    animator = gameObject().GetComponent<Animator>();
    animator->SetTrigger("Walk");
  }
  void Update() override {
    transform().Translate(Vec3{0, 0, -speed * Engine::Current().time().deltaTime()});
    animator->SetFloat(kWalkSpeed, speed * 0.7f);
    // The increment comes first, so the trigger fires on updates 90, 180 and so on, 1.5 s apart at
    // this step. All counters begin at 0, so the enemies attack together.
    if (++frame % 90 == 0) animator->SetTrigger(kAttack);
  }
};

struct Aim : Behaviour {
  int hits = 0;
  void Update() override {
    // The point lies on the vertical centre line of the 720 by 1280 screen that QuietConfig(true)
    // sets up.
    Ray ray = Camera::main()->ScreenPointToRay(Vec2{360, 500});
    if (Engine::Current().physics().Raycast(ray, Physics::kInfinity, LayerMask::GetMask({"Enemies"}))) ++hits;
  }
};

void BM_FrameWithAnimatedEnemies(benchmark::State& state) {
  Engine engine(QuietConfig(true));
  auto controller = EnemyController();
  GameObject& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 8, -14});
  cam.transform().SetEulerAngles({25, 0, 0});
  cam.AddComponent<Camera>();
  cam.AddComponent<Aim>();
  const int enemies = static_cast<int>(state.range(0));
  Random& random = engine.random();
  for (int i = 0; i < enemies; ++i) {
    GameObject& enemy = GameObject::Create("Enemy");
    enemy.SetLayer(LayerMask::kEnemies);
    enemy.transform().SetPosition({random.Range(-15.0f, 15.0f), 0, random.Range(10.0f, 45.0f)});
    enemy.transform().SetEulerAngles({0, 180, 0});
    Animator& animator = enemy.AddComponent<Animator>();
    animator.SetController(controller);
    // Adding 1 keeps the draw off the base layer.
    animator.SetLayerWeight(1 + random.Range(0, 11), 1.0f);
    animator.AddEventHandler("LegOnTheGround", enemy.AddComponent<Walker>(), [](int) {});
    BoxCollider& box = enemy.AddComponent<BoxCollider>();
    box.center = {0, 1, 0};
    box.size = {0.8f, 2.0f, 0.6f};
  }
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.counters["objects"] = enemies;
  // Inverting the rate gives seconds per enemy: 1000 frames of 60 enemies in 0.6 s show as 10
  // microseconds.
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * enemies, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithAnimatedEnemies)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vexa::host
