// The perspective camera: screen points to rays and back, the display's aspect, the main camera
// and its cache across a scene load, and a touch ray that reaches a collider.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/audio_listener.h"
#include "host/box_collider.h"
#include "host/camera.h"
#include "host/game_object.h"
#include "host/ref.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

// The tests that pass this host depend on its 720 by 1280 size: the centre is pixel (360, 640),
// and the aspect is 720 / 1280 = 0.5625.
TestHostOptions Portrait() {
  TestHostOptions o;
  o.screenWidth = 720;
  o.screenHeight = 1280;
  return o;
}

// Takes no host argument, so each caller has a TestHost alive before calling it. The pose is off
// the origin and turned on two axes, so a lost translation or a swapped axis changes the results.
// Field of view is left at its default; a test that checks exact angles sets its own.
Camera& MakeCamera(const char* tag = "MainCamera") {
  GameObject& o = GameObject::Create("Camera");
  o.SetTag(tag);
  o.transform().SetPosition({1, 6, -12});
  o.transform().SetEulerAngles({20, 10, 0});
  return o.AddComponent<Camera>();
}

TEST(CameraTest, ScreenRaysAndWorldPointsRoundTrip) {
  TestHost host(Portrait());
  Camera& cam = MakeCamera();
  cam.fieldOfView = 50;
  EXPECT_FLOAT_EQ(cam.aspect(), 720.0f / 1280.0f);
  // The centre, two opposite corners and two uneven inner points, so a flipped or swapped axis
  // cannot cancel out.
  for (Vec2 px : {Vec2{360, 640}, Vec2{0, 0}, Vec2{720, 1280}, Vec2{100, 1100}, Vec2{650, 30}}) {
    SCOPED_TRACE(::testing::Message() << px.x << "," << px.y);
    Ray ray = cam.ScreenPointToRay(px);
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
    for (float d : {1.0f, 25.0f, 300.0f}) {
      Vec3 world = ray.GetPoint(d);
      Vec3 back = cam.WorldToScreenPoint(world);
      // The allowed error grows with distance because float error does: about 0.002 pixels at d =
      // 1, and 0.008 at d = 300.
      EXPECT_NEAR(back.x, px.x, 2e-3f * (1 + d / 100));
      EXPECT_NEAR(back.y, px.y, 2e-3f * (1 + d / 100));
      // The z of a screen point is depth along the camera's forward axis, measured from its
      // position. It is not the distance d travelled along the ray, and ScreenToWorldPoint needs
      // this depth to find the same world point again.
      EXPECT_NEAR(back.z, Vec3::Dot(world - cam.transform().position(), cam.forward()), 1e-3f);
      Vec3 again = cam.ScreenToWorldPoint(back);
      EXPECT_NEAR(Vec3::Distance(again, world), 0.0f, 1e-3f * (1 + d / 10));
    }
  }
  // The centre looks straight ahead from the near plane; the top edge is half the field of view up.
  Ray centre = cam.ScreenPointToRay(Vec2{360, 640});
  EXPECT_NEAR(Vec3::Distance(centre.direction, cam.forward()), 0.0f, 1e-5f);
  EXPECT_NEAR(Vec3::Distance(centre.origin, cam.transform().position() + cam.forward() * cam.nearClipPlane), 0.0f, 1e-5f);
  Ray top = cam.ScreenPointToRay(Vec2{360, 1280});
  EXPECT_NEAR(Vec3::Angle(top.direction, cam.forward()), 25.0f, 1e-3f);
  EXPECT_GT(Vec3::Dot(top.direction, cam.up()), 0.0f) << "origin bottom-left: a high pixel looks up";
  Ray leftBottom = cam.ScreenPointToRay(Vec2{0, 0});
  EXPECT_LT(Vec3::Dot(leftBottom.direction, cam.right()), 0.0f);
  EXPECT_LT(Vec3::Dot(leftBottom.direction, cam.up()), 0.0f);
  EXPECT_LT(cam.WorldToScreenPoint(cam.transform().position() - cam.forward()).z, 0.0f) << "behind the camera";

  // The aspect follows the display.
  host.display().SetScreenSize(1280, 720);
  // The same camera object now reports 1280 / 720, so an aspect stored when the camera was made
  // would fail here.
  EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 720.0f);
  // The right edge at half height, so the ray is turned sideways only and its angle to forward is
  // half the horizontal field of view.
  Ray right = cam.ScreenPointToRay(Vec2{1280, 360});
  // The field of view is vertical, so the horizontal one comes from scaling the tangent, not the
  // angle. tan 25° is about 0.466; times 1.778 it gives 0.829, whose arctangent is about 39.7°,
  // doubled here and halved again in the check.
  float horizontal = 2 * std::atan(std::tan(25.0f * 3.14159265f / 180) * 1280.0f / 720.0f) * 180 / 3.14159265f;
  EXPECT_NEAR(Vec3::Angle(right.direction, cam.forward()), horizontal / 2, 1e-3f);
}

TEST(CameraTest, AFieldOfViewOutOfRangeStillGivesFiniteRaysAndPoints) {
  TestHost host(Portrait());
  Camera& cam = MakeCamera();
  // Zero and negative angles give no usable view, half of 180 is where the tangent blows up, and
  // 400 is past a full turn. NaN is listed apart because every ordered comparison with it is
  // false, so a plain range check can let it through.
  for (float fov : {0.0f, -30.0f, 180.0f, 400.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(fov);
    cam.fieldOfView = fov;
    Ray ray = cam.ScreenPointToRay(Vec2{100, 1100});
    // Only finiteness is required. Which angle stands in for a bad one is left open.
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y) && std::isfinite(ray.direction.z));
    Vec3 screen = cam.WorldToScreenPoint(ray.GetPoint(20));
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
  }
}

TEST(CameraTest, TouchRayThroughTheMainCameraHitsWhatIsDrawnThere) {
  TestHost host(Portrait());
  MakeCamera();
  GameObject& enemy = GameObject::Create("enemy");
  enemy.SetLayer(LayerMask::kEnemies);
  enemy.transform().SetPosition({3, 1, 15});
  enemy.transform().SetEulerAngles({0, 30, 0});
  enemy.AddComponent<BoxCollider>().size = {1, 2, 1};
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Vec3 screen = cam->WorldToScreenPoint(enemy.transform().position());
  // Casts back through the very pixel the enemy's centre projected to, so both directions of the
  // mapping must agree. The mask is built from the layer's name while the enemy was given the
  // constant, so those two must agree as well.
  auto hit = host.physics().Raycast(cam->ScreenPointToRay(screen), Physics::kInfinity, LayerMask::GetMask({"Enemies"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject(), &enemy);
  // No mask is passed here, so the miss comes from the 200 pixel shift and not from the layer
  // filter.
  EXPECT_FALSE(host.physics().Raycast(cam->ScreenPointToRay(Vec2{screen.x + 200, screen.y})));
}

TEST(CameraTest, MainCameraIsTheTaggedOneAndItsCacheDiesWithItsScene) {
  TestHost host;
  host.scenes().RegisterScene(0, "WithCamera", [] {
    MakeCamera("Untagged");  // created first, but not the main camera
    MakeCamera().gameObject().AddComponent<AudioListener>();
  });
  host.scenes().RegisterScene(1, "Empty", [] {});
  // Registering a scene does not run its builder, so no camera exists until LoadScene.
  EXPECT_EQ(Camera::main(), nullptr);
  host.scenes().LoadScene(0);
  Camera* main = Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->gameObject().CompareTag("MainCamera"));
  EXPECT_EQ(AudioListener::active(), main->gameObject().GetComponent<AudioListener>());
  // The raw pointer is good only until the next LoadScene; the Ref is what may still be asked
  // afterwards.
  Ref<Camera> cached(main);

  // A disabled main camera is not the main camera; enabled again, it is.
  main->SetEnabled(false);
  // The main camera has already been looked up by now, so a remembered answer must be dropped when
  // the camera is disabled.
  EXPECT_EQ(Camera::main(), nullptr);
  main->SetEnabled(true);
  EXPECT_EQ(Camera::main(), main);

  host.scenes().LoadScene(1);
  EXPECT_FALSE(cached) << "the game's cached handle reads absent once the scene is gone";
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(AudioListener::active(), nullptr);
  // The builder runs a second time and its new camera must be found, even though the last lookup
  // answered null.
  host.scenes().LoadScene(0);
  EXPECT_NE(Camera::main(), nullptr);
}

}  // namespace
}  // namespace vexa::host

namespace vexa::host {
namespace {

// Reads the touch the way the hero's aim does: a ray from the main camera through the pointer.
struct TouchAim : Behaviour {
  // One entry per press: the name of the object hit, or "-" for a miss.
  std::vector<std::string> hits;
  void Update() override {
    Input& in = Engine::Current().input();
    // Leaves before the camera is touched, so a main camera is needed only in a frame where the
    // press begins.
    if (!in.GetMouseButtonDown()) return;
    auto hit = Engine::Current().physics().Raycast(Camera::main()->ScreenPointToRay(in.mousePosition()));
    hits.push_back(hit ? hit->gameObject()->name() : "-");
  }
};

TEST(TestHostPointerTest, WorldTapsReachTheGameThroughTheMainCamera) {
  TestHost host(Portrait());
  auto& aim = GameObject::Create("aim").AddComponent<TouchAim>();
  GameObject& box = GameObject::Create("crate");
  box.transform().SetPosition({-2, 0, 12});
  box.AddComponent<BoxCollider>();
  // The throw comes before any press reaches the game; the list checked below holds only the two
  // taps that follow.
  EXPECT_THROW(host.TapWorld({-2, 0, 12}), std::logic_error) << "no main camera yet";
  MakeCamera();
  host.TapWorld({-2, 0, 12});
  host.TapWorld({8, 0, 12});
  EXPECT_EQ(aim.hits, (std::vector<std::string>{"crate", "-"}));
  // The camera stands at z = -12 and looks mostly along +z, so a point at z = -40 has negative
  // depth and no pixel to tap.
  EXPECT_THROW(host.TapWorld({1, 6, -40}), std::logic_error) << "behind the camera";

  // A drag: down at the start, the finger followed, up at the end, one frame per step.
  Vec2 from = host.ScreenPointOf({-2, 0, 12});
  Vec2 to = host.ScreenPointOf({2, 0, 12});
  int before = host.time().frameCount();
  host.Drag(from, to, 4, 2);
  // One frame for down, four for the moves and one for up make six.
  EXPECT_EQ(host.time().frameCount() - before, 6);
  // No frame has run since the release, so the ended touch can still be found.
  EXPECT_EQ(host.input().FindTouch(2)->phase, TouchPhase::Ended);
  EXPECT_NEAR(host.input().FindTouch(2)->position.x, to.x, 1e-3f);
  EXPECT_EQ(aim.hits.size(), 2u) << "finger 2 is not the mouse";
}

}  // namespace
}  // namespace vexa::host
