// TestHost's readers of what a tree was told to play: animator triggers and clip events, and the
// particle effects played with where they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/animator.h"
#include "host/animator_controller.h"
#include "host/button.h"
#include "host/canvas.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/game_object.h"
#include "host/particle_effect.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

// The animator and the particle effect sit on two different children while the readers are given
// the root, so they have to search the whole tree.
TEST(TestHostReadersTest, TriggersEventsAndParticlesOfATree) {
  TestHost host;
  auto controller = std::make_shared<AnimatorController>("Hoverbot");
  controller->AddTrigger("Walk").AddTrigger("Attack");
  AnimatorLayer& base = controller->AddLayer("Base");
  base.AddState("idle", 1.0f, true);
  base.AddState("walk", 0.5f, true);
  // Only Walk has a transition. Attack is declared but leads nowhere, which matters for the list
  // of fired triggers below.
  base.AddTransition("idle", "walk").When("Walk");
  // The event lies 0.1 s into the walk state and carries the number 2. The 0.2 s run passes it
  // once, and the reader prints it as "LegOnTheGround(2)".
  base.AddEvent("walk", 0.1f, "LegOnTheGround", 2);

  GameObject& root = GameObject::Create("Hoverbot");
  GameObject& body = GameObject::Create("Body");
  body.transform().SetParent(&root.transform());
  Animator& animator = body.AddComponent<Animator>();
  animator.SetController(controller);
  GameObject& muzzle = GameObject::Create("Muzzle");
  muzzle.transform().SetParent(&root.transform());
  ParticleEffect& flash = muzzle.AddComponent<ParticleEffect>();

  animator.SetTrigger("Walk");
  animator.SetTrigger("Attack");
  host.Seconds(0.2);
  // Triggers are listed in the order they were set, including Attack, which no transition used.
  EXPECT_EQ(TestHost::TriggersFired(root), (std::vector<std::string>{"Walk", "Attack"}));
  EXPECT_EQ(TestHost::AnimationEvents(root), (std::vector<std::string>{"LegOnTheGround(2)"}));

  EXPECT_EQ(TestHost::ParticlePlays(root), 0);
  // An effect that has not played yet adds no position, so the list starts out empty.
  EXPECT_TRUE(TestHost::ParticlePlayPositions(root).empty());
  muzzle.transform().SetPosition({1, 2, 3});
  flash.Play();
  muzzle.transform().SetPosition({4, 5, 6});
  flash.Play();
  EXPECT_EQ(TestHost::ParticlePlays(root), 2);
  // Two plays but one position: the reader gives the last place of an effect, so {4, 5, 6} has
  // replaced {1, 2, 3}.
  EXPECT_EQ(TestHost::ParticlePlayPositions(root), (std::vector<Vec3>{{4, 5, 6}}));
}

// The game's own touch code, reading the pointer in Update as the level flow does.
struct PointerReader : Behaviour {
  int downs = 0;
  void Update() override {
    // Counts presses, so a whole tap adds one however many frames it spans.
    if (Engine::Current().input().GetMouseButtonDown()) ++downs;
  }
};

TEST(TestHostPointerTest, TappingAWidgetReachesTheButtonAndTheGamesTouchInput) {
  TestHost host;
  GameObject& canvasObject = GameObject::Create("Canvas");
  canvasObject.AddComponent<Canvas>();
  RectTransform& rect = RectTransform::Create("Play", &RectTransform::Of(canvasObject));
  // A width of 200 reaches 100 to either side of the centre, so the second tap, 300 to the right,
  // misses the button.
  rect.SetWidth(200);
  rect.SetHeight(80);
  rect.gameObject().AddComponent<Image>();
  Button& button = rect.gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  auto& reader = GameObject::Create("reader").AddComponent<PointerReader>();
  // Gives the new objects a frame to start before the first tap.
  host.Frames(1);

  // The tap steps frames by itself: the reader counts only in Update, and no frame is stepped
  // between this call and the checks.
  host.TapWidget(rect);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(reader.downs, 1) << "the same finger reached the game's pointer";
  host.Tap(rect.screenRect().center() + Vec2{300, 0});  // beside the button
  EXPECT_EQ(clicks, 1);
  // The button ignores a tap beside it, but the game's pointer still sees the press.
  EXPECT_EQ(reader.downs, 2);
}

}  // namespace
}  // namespace vexa::host
