#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/animator.h"
#include "host/behaviour.h"
#include "host/clip_player.h"
#include "host/game_object.h"
#include "host/media_system.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

int Frame() { return Engine::Current().time().frameCount(); }

int CountLogged(const TestHost& host, std::string_view fragment) {
  int n = 0;
  for (const auto& l : host.logLines())
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

// An enemy-like model: idle, walk (speed from "WalkSpeed", legs hit the ground twice a cycle),
// a one-second attack that returns to idle at its end, deaths from any state, and a second layer.
std::shared_ptr<AnimatorController> EnemyModel() {
  auto c = std::make_shared<AnimatorController>("Enemy");
  c->AddTrigger("Walk").AddTrigger("Attack").AddTrigger("DeathByGun").AddBool("Disable").AddBool("Fence1").AddFloat(
      "WalkSpeed", 1.0f);
  AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("idle", 2.0f, true);
  base.AddState("walk", 1.0f, true);
  base.AddState("attack", 1.0f);
  base.AddState("death", 2.5f);
  base.AddState("frozen", 1.0f, true);
  base.AddTransition("idle", "walk").When("Walk");
  base.AddTransition("walk", "attack").When("Attack");
  base.AddTransition("attack", "idle").ExitTime(1.0f);
  base.AddAnyStateTransition("death").When("DeathByGun");
  base.AddAnyStateTransition("frozen").When("Disable");
  base.AddTransition("frozen", "idle").WhenNot("Disable");
  base.SetSpeedParameter("walk", "WalkSpeed");
  base.AddEvent("walk", 0.25f, "LegOnTheGround", 1);
  base.AddEvent("walk", 0.75f, "LegOnTheGround", 0);
  base.AddEvent("attack", 0.0f, "ShootPFX", 1);
  AnimatorLayer& gun = c->AddLayer("Gun", 0.0f);
  gun.AddState("gunIdle", 1.5f, true);
  gun.AddState("gunWalk", 0.9f, true);
  return c;
}

struct Fixture {
  TestHost host;
  GameObject& object = GameObject::Create("Enemy");
  Animator& anim = object.AddComponent<Animator>();
  explicit Fixture(std::shared_ptr<AnimatorController> model = EnemyModel()) { anim.SetController(std::move(model)); }
};

TEST(AnimatorTest, TriggersFlagsAndFloatsDriveTransitionsAndAStateReadSeesTheDestinationAtOnce) {
  Fixture f;
  Animator& a = f.anim;
  EXPECT_TRUE(a.IsInState(0, "idle"));
  a.SetTrigger("Walk");
  // Read straight after the trigger: the walk state, the trigger consumed, the length at speed 1.
  EXPECT_TRUE(a.IsInState(0, "walk"));
  EXPECT_FALSE(a.IsTriggerSet("Walk"));
  EXPECT_FLOAT_EQ(a.GetCurrentStateLength(0), 1.0f);
  // The speed parameter scales the walk: its length halves at WalkSpeed 2.
  a.SetFloat(Animator::StringToHash("WalkSpeed"), 2.0f);
  EXPECT_FLOAT_EQ(a.GetCurrentStateLength(0), 0.5f);
  // A trigger without a transition from here stays set until one allows it.
  a.SetTrigger("Walk");
  EXPECT_TRUE(a.IsTriggerSet("Walk"));
  a.ResetTrigger("Walk");
  EXPECT_FALSE(a.IsTriggerSet("Walk"));
  // A flag from any state, and back when it clears.
  a.SetBool("Disable", true);
  EXPECT_TRUE(a.IsInState(0, "frozen"));
  a.SetBool("Disable", false);
  EXPECT_TRUE(a.IsInState(0, "idle"));
  a.SetTrigger("DeathByGun");
  EXPECT_FLOAT_EQ(a.GetCurrentStateLength(0), 2.5f);
  EXPECT_EQ(a.triggerLog(), (std::vector<std::string>{"Walk", "Walk", "DeathByGun"}));
}

TEST(AnimatorTest, DisabledInactiveOrPausedItNeitherMovesNorTransitionsAndKeepsItsTriggers) {
  Fixture f;
  Animator& a = f.anim;
  a.SetEnabled(false);
  a.SetTrigger("Walk");
  f.host.Frames(30);
  EXPECT_TRUE(a.IsInState(0, "idle"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_TRUE(a.IsTriggerSet("Walk"));
  a.SetEnabled(true);
  EXPECT_TRUE(a.IsInState(0, "walk"));

  f.object.SetActive(false);
  f.host.Frames(30);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  f.object.SetActive(true);
  a.SetSpeed(0.0f);
  f.host.Frames(30);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  a.SetSpeed(1.0f);
  f.host.Frames(30);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4);
}

TEST(AnimatorTest, ExitTimeFiresOnTheFrameTheClipEndsAndTheLeftoverCarriesIntoTheNextState) {
  Fixture f;
  Animator& a = f.anim;
  a.Play("attack", 0);
  f.host.Frames(59);
  EXPECT_TRUE(a.IsInState(0, "attack"));
  f.host.Frames(1);  // 60 frames of 1/60 s: exactly the one-second clip
  EXPECT_TRUE(a.IsInState(0, "idle"));
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-4);

  // A big step passes the exit point and goes on in the next state with what is left.
  a.Play("attack", 0, 0.9f);
  f.host.Step(0.3f);  // past the end by 0.2 s: 0.1 of the two-second idle
  EXPECT_TRUE(a.IsInState(0, "idle"));
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4);

  // Game time slows the clip: at time scale 0.5 the attack takes 120 frames.
  f.host.time().SetTimeScale(0.5f);
  a.Play("attack", 0);
  f.host.Frames(119);
  EXPECT_TRUE(a.IsInState(0, "attack"));
  f.host.Frames(1);
  EXPECT_TRUE(a.IsInState(0, "idle"));
}

TEST(AnimatorTest, RepeatingExitTimeOnALoopWaitsForTheNextPassOfTheExitPoint) {
  auto c = std::make_shared<AnimatorController>("Loop");
  c->AddBool("Go");
  AnimatorLayer& l = c->AddLayer("Base");
  l.AddState("loop", 1.0f, true);
  l.AddState("next", 1.0f, true);
  l.AddTransition("loop", "next").When("Go").ExitTime(0.5f);
  Fixture f(c);
  f.host.Frames(40);  // 0.67 of the first cycle: the exit point has passed without the flag
  f.anim.SetBool("Go", true);
  EXPECT_TRUE(f.anim.IsInState(0, "loop"));
  f.host.Frames(49);  // 1.48 cycles
  EXPECT_TRUE(f.anim.IsInState(0, "loop"));
  f.host.Frames(1);  // 1.5: the exit point comes round again
  EXPECT_TRUE(f.anim.IsInState(0, "next"));
}

struct Legs : Behaviour {
  std::vector<std::pair<int, int>> hits;  // (frame, leg)
};

TEST(AnimatorTest, ClipEventsFireEveryCycleInOrderWithTheirArgumentAndFollowTheSpeed) {
  Fixture f;
  Legs& legs = f.object.AddComponent<Legs>();
  f.anim.AddEventHandler("LegOnTheGround", legs, [&legs](int leg) { legs.hits.push_back({Frame(), leg}); });
  f.anim.SetTrigger("Walk");
  f.host.Frames(120);  // two cycles of the one-second walk
  ASSERT_EQ(legs.hits.size(), 4u);
  EXPECT_EQ(legs.hits[0], std::make_pair(15, 1));
  EXPECT_EQ(legs.hits[1], std::make_pair(45, 0));
  EXPECT_EQ(legs.hits[2], std::make_pair(75, 1));
  EXPECT_EQ(legs.hits[3], std::make_pair(105, 0));
  legs.hits.clear();
  f.anim.SetSpeed(2.0f);
  f.host.Frames(60);
  EXPECT_EQ(legs.hits.size(), 4u);

  // An event at the very start of a state fires in the step after the state is entered.
  f.anim.ClearLogs();
  f.anim.SetTrigger("Attack");
  EXPECT_TRUE(f.anim.eventLog().empty());
  f.host.Frames(1);
  EXPECT_EQ(f.anim.eventLog(), (std::vector<std::string>{"ShootPFX(1)"}));
}

TEST(AnimatorTest, AnEventHandlerDiesWithItsOwnerAndAHandlerThatDestroysTheAnimatorIsSafe) {
  Fixture f;
  GameObject& other = GameObject::Create("Listener");
  Legs& legs = other.AddComponent<Legs>();
  f.anim.AddEventHandler("LegOnTheGround", legs, [&legs](int leg) { legs.hits.push_back({Frame(), leg}); });
  f.anim.SetTrigger("Walk");
  f.host.Frames(20);
  EXPECT_EQ(legs.hits.size(), 1u);
  GameObject::Destroy(other);
  f.host.Frames(60);
  EXPECT_EQ(f.anim.eventLog().size(), 3u);  // the events still happen, nobody hears them

  Legs& self = f.object.AddComponent<Legs>();
  Animator* anim = &f.anim;
  anim->AddEventHandler("LegOnTheGround", self, [anim](int) { GameObject::Destroy(anim->gameObject()); });
  f.host.Frames(60);
  EXPECT_TRUE(f.host.world().ComponentsOf<Animator>().empty());
}

// The lock panel's final state: hides the panel once its unlock animation ends, shows it on leaving.
struct HideOnIdle : StateBehaviour {
  int enters = 0, exits = 0;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override {
    ++enters;
    EXPECT_TRUE(state.IsName("idle"));
    EXPECT_EQ(layer, 0);
    if (!animator.GetBool("isIdle")) {
      animator.SetBool("isIdle", true);
      animator.gameObject().SetActive(false);
    }
  }
  void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
    ++exits;
    animator.gameObject().SetActive(true);
  }
};

TEST(AnimatorTest, StateBehavioursAreToldOfEnterAndExitInStepEightAndMayDriveTheirAnimator) {
  auto c = std::make_shared<AnimatorController>("LockPanel");
  c->AddBool("isIdle", true);
  AnimatorLayer& l = c->AddLayer("Base");
  l.AddState("locked", 1.0f, true);
  l.AddState("unlock", 0.5f);
  l.AddState("idle", 1.0f, true);
  l.AddTransition("locked", "unlock").WhenNot("isIdle");
  l.AddTransition("unlock", "idle").ExitTime(1.0f);
  l.AddBehaviour<HideOnIdle>("idle");
  Fixture f(c);
  HideOnIdle* idle = f.anim.GetBehaviour<HideOnIdle>();
  ASSERT_NE(idle, nullptr);
  f.host.Frames(10);
  f.anim.SetBool("isIdle", false);
  EXPECT_TRUE(f.anim.IsInState(0, "unlock"));
  f.host.Frames(29);
  EXPECT_TRUE(f.object.activeSelf());
  f.host.Frames(1);  // the half-second unlock ends: idle entered, the panel hides itself
  EXPECT_EQ(idle->enters, 1);
  EXPECT_FALSE(f.object.activeSelf());
  EXPECT_TRUE(f.anim.GetBool("isIdle"));
  // Each animator has its own instance.
  GameObject& second = GameObject::Create("Second");
  Animator& other = second.AddComponent<Animator>();
  other.SetController(c);
  EXPECT_NE(other.GetBehaviour<HideOnIdle>(), idle);

  f.object.SetActive(true);
  f.anim.Play("locked");
  EXPECT_EQ(idle->exits, 0);  // delivered in step 8
  f.host.Frames(1);
  EXPECT_EQ(idle->exits, 1);
  EXPECT_TRUE(f.object.activeSelf());
}

// Gives the animator another model from inside its own enter callback (a panel rebuilt on entry).
struct SwapModel : StateBehaviour {
  std::shared_ptr<AnimatorController> next;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int) override {
    animator.SetController(std::move(next));
    EXPECT_TRUE(state.IsName("first"));  // still readable after the swap
  }
};

TEST(AnimatorTest, AModelSwappedFromInsideItsOwnCallbackTakesOverCleanly) {
  // More states and layers than the old model, so the swap reallocates what the callback loop walks.
  auto next = std::make_shared<AnimatorController>("Next");
  AnimatorLayer& nextBase = next->AddLayer("Base");
  nextBase.AddState("second", 1.0f, true);
  nextBase.AddState("third", 1.0f, true);
  nextBase.AddState("fourth", 1.0f, true);
  next->AddLayer("Upper").AddState("upperIdle", 1.0f, true);
  auto first = std::make_shared<AnimatorController>("First");
  first->AddLayer("Base").AddState("first", 1.0f, true);
  first->layer(0).AddEvent("first", 0.0f, "Start", 0);
  first->layer(0).AddBehaviour<SwapModel>("first");
  TestHost host;
  Animator& a = GameObject::Create("Panel").AddComponent<Animator>();
  a.SetController(first);
  a.GetBehaviour<SwapModel>()->next = next;
  first.reset();  // the animator holds the only reference
  host.Frames(2);
  EXPECT_TRUE(a.IsInState(0, "second"));
  EXPECT_EQ(a.controller()->name(), "Next");
  EXPECT_TRUE(a.eventLog().empty());  // the old model's pending event went with it
}

TEST(AnimatorTest, PauseStopsGameTimeAnimatorsThatExistWhileInterfaceOnesKeepPlaying) {
  Fixture f;
  GameObject& hud = GameObject::Create("HUD");
  Animator& panel = hud.AddComponent<Animator>();
  panel.SetController(EnemyModel());
  panel.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  f.anim.Play("attack");
  panel.Play("attack");
  MediaSystem::Of(f.host).PauseAnimators();
  Animator& late = GameObject::Create("Late").AddComponent<Animator>();
  late.SetController(EnemyModel());
  late.Play("attack");
  f.host.Frames(90);
  EXPECT_TRUE(f.anim.paused());
  EXPECT_TRUE(f.anim.IsInState(0, "attack"));
  EXPECT_FLOAT_EQ(f.anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  // While paused a trigger waits too.
  f.anim.SetTrigger("DeathByGun");
  EXPECT_TRUE(f.anim.IsInState(0, "attack"));
  EXPECT_TRUE(panel.IsInState(0, "idle"));
  EXPECT_TRUE(late.IsInState(0, "idle"));
  MediaSystem::Of(f.host).PlayAnimators();
  EXPECT_TRUE(f.anim.IsInState(0, "death"));
}

TEST(AnimatorTest, JumpsLayersAndParameterResetsFollowTheirRules) {
  Fixture f;
  Animator& a = f.anim;
  EXPECT_TRUE(a.Play("death", -1, 0.5f));
  EXPECT_TRUE(a.IsInState(0, "death"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_TRUE(a.Play("gunWalk"));  // found on layer 1
  EXPECT_TRUE(a.IsInState(1, "gunWalk"));
  a.PlayCurrent(1, 0.25f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25f);
  EXPECT_FALSE(a.Play("gunWalk", 0));
  EXPECT_FALSE(a.Play("nowhere"));
  EXPECT_TRUE(f.host.Logged("no state \"nowhere\"", LogLevel::Warning));

  EXPECT_EQ(a.layerCount(), 2);
  EXPECT_EQ(a.GetLayerIndex("Gun"), 1);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.0f);
  a.SetLayerWeight(1, 3.0f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1.0f);
  a.SetLayerWeight(0, 0.0f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f);

  a.SetBool("Fence1", true);
  a.SetTrigger("Walk");
  a.SetFloat("WalkSpeed", 0.7f);
  a.ResetParametersExcept({"Fence1"});
  EXPECT_TRUE(a.GetBool("Fence1"));
  EXPECT_FALSE(a.IsTriggerSet("Walk"));
  a.ResetParametersExcept({"WalkSpeed"});
  EXPECT_FALSE(a.GetBool("Fence1"));
  EXPECT_FLOAT_EQ(a.GetFloat("WalkSpeed"), 0.7f);

  // A typo is ignored and reported once per animator and name.
  a.SetTrigger("Wlak");
  a.SetTrigger("Wlak");
  EXPECT_EQ(CountLogged(f.host, "no trigger parameter \"Wlak\""), 1);
  a.SetBool("Walk", true);  // a trigger is not a bool
  EXPECT_FALSE(a.IsTriggerSet("Walk"));

  // A pooled enemy starts over: defaults everywhere.
  a.SetTrigger("Walk");
  a.Rebind();
  EXPECT_TRUE(a.IsInState(0, "idle"));
  EXPECT_TRUE(a.IsInState(1, "gunIdle"));
  EXPECT_FALSE(a.IsTriggerSet("Walk"));
  EXPECT_FLOAT_EQ(a.GetFloat("WalkSpeed"), 1.0f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.0f);
}

TEST(AnimatorTest, ACopySharesTheModelKeepsValuesAndStartsInTheDefaultStates) {
  Fixture f;
  f.anim.SetBool("Fence1", true);
  f.anim.SetLayerWeight(1, 1.0f);
  f.anim.SetTrigger("Walk");
  f.anim.SetSpeed(1.5f);
  Legs& legs = f.object.AddComponent<Legs>();
  f.anim.AddEventHandler("LegOnTheGround", legs, [&legs](int leg) { legs.hits.push_back({Frame(), leg}); });
  Animator& copy = GameObject::Instantiate(f.anim);
  EXPECT_EQ(copy.controller(), f.anim.controller());
  EXPECT_TRUE(copy.GetBool("Fence1"));
  EXPECT_FLOAT_EQ(copy.GetLayerWeight(1), 1.0f);
  EXPECT_FLOAT_EQ(copy.speed(), 1.5f);
  EXPECT_TRUE(copy.IsInState(0, "idle"));
  copy.SetTrigger("Walk");
  f.host.Frames(60);
  // The original's handler is not the copy's: only the original's events reach it.
  EXPECT_EQ(copy.eventLog().size(), f.anim.eventLog().size());
  EXPECT_EQ(legs.hits.size(), f.anim.eventLog().size());
}

TEST(AnimatorTest, ModelMistakesThrowWhenTheModelIsBuilt) {
  auto base = [] {
    auto c = std::make_shared<AnimatorController>("Broken");
    c->AddTrigger("Go").AddFloat("Speed");
    c->AddLayer("Base").AddState("a", 1.0f);
    c->layer(0).AddState("b", 1.0f);
    return c;
  };
  std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"unknown parameter", [&] { base()->layer(0).AddTransition("a", "b").When("Stop"); }},
      {"float used as a flag", [&] { base()->layer(0).AddTransition("a", "b").When("Speed"); }},
      {"trigger compared", [&] { base()->layer(0).AddTransition("a", "b").WhenGreater("Go", 1); }},
      {"unknown state", [&] { base()->layer(0).AddTransition("a", "c"); }},
      {"duplicate state", [&] { base()->layer(0).AddState("a", 1.0f); }},
      {"duplicate parameter", [&] { base()->AddBool("Go"); }},
      {"no condition, no exit time", [&] {
         auto c = base();
         c->layer(0).AddTransition("a", "b");
         c->Freeze();
       }},
      {"no layer", [&] { AnimatorController("Empty").Freeze(); }},
  };
  for (auto& [name, build] : cases) EXPECT_THROW(build(), std::invalid_argument) << name;

  TestHost host;
  auto c = base();
  GameObject::Create("A").AddComponent<Animator>().SetController(c);
  EXPECT_THROW(c->AddBool("Late"), std::logic_error);
}

TEST(AnimatorTest, ClipPlayerReportsLengthsAndStopsAtTheEndOfItsClip) {
  TestHost host;
  ClipPlayer& camera = GameObject::Create("Main Camera").AddComponent<ClipPlayer>();
  camera.AddClip("StartCameraAnimation", 0.5f);
  ASSERT_TRUE(camera.ClipLength("StartCameraAnimation").has_value());
  EXPECT_FLOAT_EQ(*camera.ClipLength("StartCameraAnimation"), 0.5f);
  EXPECT_FALSE(camera.ClipLength("Other").has_value());
  EXPECT_FALSE(camera.Play("Other"));
  EXPECT_TRUE(camera.Play("StartCameraAnimation"));
  host.Frames(29);
  EXPECT_TRUE(camera.IsPlaying("StartCameraAnimation"));
  host.Frames(1);
  EXPECT_FALSE(camera.isPlaying());
  EXPECT_EQ(camera.playCount(), 1);
  // Paused with the battle, like animators.
  camera.Play("StartCameraAnimation");
  MediaSystem::Of(host).PauseAnimators();
  host.Frames(60);
  EXPECT_TRUE(camera.isPlaying());
  MediaSystem::Of(host).PlayAnimators();
  host.Frames(30);
  EXPECT_FALSE(camera.isPlaying());
}

}  // namespace
}  // namespace vexa::host
