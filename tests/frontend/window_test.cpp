// The real window under a virtual X server: a click (and a touch-screen finger) on an enemy reaches
// the game as a touch whose ray hits that enemy, Escape arrives as the back key, and a lost focus sends the game to the
// background and back. Skipped only when Xvfb is not installed or cannot start.
#include <gtest/gtest.h>
#include <SDL.h>

#include "frontend/game_window.h"
#include "frontend/sdl_window_context.h"
#include "host/box_collider.h"
#include "host/camera.h"
#include "host/game_object.h"
#include "host/mesh_renderer.h"
#include "host/physics.h"
#include "host/test_host.h"
#include "tests/frontend/virtual_display.h"

namespace vexa::frontend {
namespace {

// A stand-in for the hero: every touch that begins casts a ray through the main camera, as the
// battle does, and the back key and background notifications are recorded.
class Shooter : public host::Behaviour {
 public:
  void Update() override {
    host::Engine& engine = host::Engine::Current();
    if (engine.input().GetBackKeyDown()) ++backKeys;
    for (const host::Touch& t : engine.input().touches()) {
      if (t.phase != host::TouchPhase::Began) continue;
      touchedAt = t.position;
      finger = t.fingerId;
      if (auto hit = engine.physics().Raycast(host::Camera::main()->ScreenPointToRay(t.position)))
        shotAt = hit->gameObject()->name();
    }
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  std::string shotAt;
  host::Vec2 touchedAt{-1, -1};
  int backKeys = 0;
  int finger = -1;
  std::vector<bool> pauses;
};

TEST(Window, AClickShootsTheEnemyUnderItAndFocusLossPausesTheGame) {
  VirtualDisplay x;
  if (!x.up()) GTEST_SKIP() << x.why();
  setenv("DISPLAY", x.display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_TRUE(SdlWindowContext::DisplayAvailable());
  host::TestHost host;
  host::GameObject& cam = host::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 1, -10});
  cam.AddComponent<host::Camera>();
  for (float xPos : {-2.0f, 2.0f}) {
    host::GameObject& enemy = host::GameObject::Create(xPos < 0 ? "Left enemy" : "Right enemy");
    enemy.transform().SetPosition({xPos, 1, 0});
    enemy.AddComponent<host::SkinnedMeshRenderer>(host::PrimitiveShape::Capsule, host::Vec3{1, 2, 1});
    enemy.AddComponent<host::BoxCollider>().size = {1, 2, 1};
  }
  Shooter& shooter = host::GameObject::Create("Hero").AddComponent<Shooter>();
  {
    GameWindow window(host, {});
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window.context().window(), &ww, &wh);
    const PixelSize drawable = window.context().size();
    EXPECT_LE(wh, 1400) << "the phone-shaped window fits the desktop";
    EXPECT_GT(wh, ww);
    ASSERT_TRUE(window.RunFrame());
    EXPECT_EQ(host.display().width(), drawable.width) << "the display reports the window's size";
    // Click where the camera sees the right enemy (window units: origin top-left).
    const host::Vec3 s = host::Camera::main()->WorldToScreenPoint({2, 1, 0});
    const int cx = static_cast<int>(s.x * ww / drawable.width), cy = static_cast<int>((drawable.height - s.y) * wh / drawable.height);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window.context().window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = cx;
    e.button.y = cy;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window.RunFrame());
    EXPECT_EQ(shooter.shotAt, "Right enemy");
    EXPECT_NEAR(shooter.touchedAt.x, s.x, 2.0f);
    EXPECT_NEAR(shooter.touchedAt.y, s.y, 2.0f);
    EXPECT_EQ(shooter.backKeys, 1);
    EXPECT_EQ(shooter.finger, host::Input::kMouseFinger);
    // A touch-screen finger: the first one is the pointer too, as a phone's first finger is.
    const host::Vec3 l = host::Camera::main()->WorldToScreenPoint({-2, 1, 0});
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.touchId = 1;
    touch.tfinger.fingerId = 77;
    touch.tfinger.x = l.x / static_cast<float>(drawable.width);
    touch.tfinger.y = 1.0f - l.y / static_cast<float>(drawable.height);
    SDL_PushEvent(&touch);
    touch.type = SDL_FINGERUP;
    SDL_PushEvent(&touch);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window.RunFrame());
    EXPECT_EQ(shooter.shotAt, "Left enemy");
    EXPECT_EQ(shooter.finger, 0);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(window.context().window());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(window.RunFrame());
    EXPECT_EQ(shooter.pauses, std::vector<bool>{true}) << "a lost focus is the game going to the background";
    EXPECT_TRUE(host.application().isPaused());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(window.RunFrame());
    EXPECT_EQ(shooter.pauses, (std::vector<bool>{true, false}));
  }
}

}  // namespace
}  // namespace vexa::frontend
