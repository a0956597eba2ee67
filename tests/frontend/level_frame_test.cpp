// The window with the real Level scene. Offscreen at fixed frames and seed: each enemy's paint
// shows where the main camera projects it, and the barrier's health bar is filled in proportion to
// the barrier's health. Under a virtual X server: a click on an enemy fires the hero's weapon, and
// a lost focus pauses the battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_scene_type.h"
#include "frontend/egl_offscreen_context.h"
#include "frontend/frame_renderer.h"
#include "frontend/game_window.h"
#include "frontend/sdl_window_context.h"
#include "host/camera.h"
#include "host/canvas.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/material.h"
#include "host/mesh_renderer.h"
#include "host/physics.h"
#include "host/rect_transform.h"
#include "host/test_host.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/reload_button_controller.h"
#include "battle/combat/weapon_controller.h"
#include "hud/game_tutotial_manager.h"
#include "hud/hud_manager.h"
#include "scenes/game_scenes.h"
#include "tests/scenes/offline_game_options.h"
#include "tests/frontend/virtual_display.h"
#include <SDL.h>

namespace vexa::frontend {
namespace {

// Boots the registered game scenes in a test host, steps them frame by frame and compares screen
// pixels or game state with what the host reports. The fixture owns host, GL context and renderer.
// Its tests boot to the playing state, step until a condition holds, call Render to refresh
// pixels_, then sample single points through At, so a sample shows the last Render and not later
// frames. The window test gives up the offscreen context and sends SDL events through GameWindow
// instead. Positions are in screen pixels counted from the bottom-left corner.
constexpr PixelSize kSize{360, 640};

class LevelFrame : public ::testing::Test {
 protected:
  LevelFrame() : context_(kSize) {
    // The screen size is set before the first scene loads, so that scene starts out with the size
    // of the offscreen context.
    host_.display().SetScreenSize(kSize.width, kSize.height);
    renderer_ = std::make_unique<FrameRenderer>();
    scenes::RegisterGameScenes(host_, testing::OfflineGameOptions(true, true, 3));
    host_.scenes().LoadScene(kSplashSceneIndex);
  }
  // Until the stage is playing, with the tutorials switched off: they would hold the battle.
  bool BootToPlaying() {
    // Boots in two waits of at most 1200 frames each: the tutorials can be switched off once
    // UniverseManager exists, and that has to happen before waiting for the playing state.
    if (!RunUntil([] { return UniverseManager::TryInstance() != nullptr; }, 1200)) return false;
    GameTutotialManager::Instance().skipTutorials = true;
    return RunUntil([] { return LevelPlayManager::TryInstance() &&
                                LevelPlayManager::Instance().currentState == LevelPlayState::playing; }, 1200);
  }
  // Tests done() before each frame and once more at the end, so it runs no frame if the condition
  // already holds and maxFrames at most. On success done() is called twice with no frame between,
  // so a predicate must bear being repeated.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      // Set again for each frame, so that a size changed during an earlier frame does not carry
      // over into the next one.
      host_.display().SetScreenSize(kSize.width, kSize.height);
      host_.Frames(1);
    }
    return done();
  }
  // Draws the state as it stands and runs no host frame, so a change that the game has to react to
  // needs host_.Frames first.
  void Render() {
    renderer_->Render(host_, context_);
    pixels_ = context_.ReadPixels();
  }
  // Flips y because the rows of pixels_ start at the top: At(10, 0) reads row 639, byte (639 * 360
  // + 10) * 4 = 920200. Points outside the picture are clamped to its edge. Needs a Render before
  // it, as pixels_ starts out empty.
  std::array<int, 3> At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, kSize.width - 1);
    const int py = std::clamp(kSize.height - 1 - static_cast<int>(y), 0, kSize.height - 1);
    const size_t i = (static_cast<size_t>(py) * kSize.width + px) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // Same hue: the seen colour points the way of the paint (lighting only scales it).
  static bool SameHue(std::array<int, 3> seen, host::Color paint) {
    // Cosine of the angle between the two colours as vectors; 0.97 allows about 14 degrees. For
    // red paint, a seen 200,40,20 gives 200 / 204.9 = 0.976 and passes, while 200,60,20 gives
    // 0.953 and fails. Black on either side has no direction and counts as no match.
    const float p[3] = {paint.r, paint.g, paint.b};
    float dot = 0, a = 0, b = 0;
    for (int k = 0; k < 3; ++k) {
      dot += static_cast<float>(seen[k]) * p[k];
      a += static_cast<float>(seen[k] * seen[k]);
      b += p[k] * p[k];
    }
    return a > 0 && b > 0 && dot / std::sqrt(a * b) > 0.97f;
  }

  host::TestHost host_;
  EglOffscreenContext context_;
  // Declared after context_, so it is destroyed before the context it draws with.
  std::unique_ptr<FrameRenderer> renderer_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(LevelFrame, EnemiesShowTheirPaintAndTheBarrierBarItsHealth) {
  ASSERT_TRUE(BootToPlaying());
  const auto onField = [] {
    int n = 0;
    // The list can hold empty or inactive entries, so its size would not do as the number of
    // enemies on the field.
    for (const auto& e : UniverseManager::Instance().enemiesObject) n += e && e->activeInHierarchy();
    return n;
  };
  ASSERT_TRUE(RunUntil([&] { return onField() >= 3; }, 3000)) << "no wave came";
  host_.Frames(30);

  // The paint, with the interface out of the way.
  std::vector<host::Canvas*> canvases(host_.world().ComponentsOf<host::Canvas>().begin(),
                                      host_.world().ComponentsOf<host::Canvas>().end());
  // The canvases are off for this one picture only. They come back before another frame runs,
  // because the health bar is checked in a later picture.
  for (host::Canvas* c : canvases) c->SetEnabled(false);
  Render();
  for (host::Canvas* c : canvases) c->SetEnabled(true);
  const host::Camera* camera = host::Camera::main();
  ASSERT_NE(camera, nullptr);
  // The bodies are all measured before one is checked, since each check also looks at the
  // neighbours.
  struct Seen {
    host::Vec3 screen;
    // Half the body's width in screen pixels.
    float radius;
    host::Color paint;
    bool inSight;  // the first thing the camera's ray meets there is an enemy, not the barrier
  };
  std::vector<Seen> bodies;
  static const int kMask = host::Material::PropertyToID("_MaskColor");
  for (const auto& e : UniverseManager::Instance().enemiesObject) {
    if (!e || !e->activeInHierarchy()) continue;
    auto* body = e->GetComponentInChildren<host::SkinnedMeshRenderer>();
    // A body whose material lacks this property has no paint to compare with.
    if (!body || !body->material().HasProperty(kMask)) continue;
    const host::Vec3 centre = body->gameObject().transform().TransformPoint(body->center());
    const host::Vec3 s = camera->WorldToScreenPoint(centre);
    // Steps half the body's width along the camera's right axis, so the projected distance is the
    // visible half width whichever way the enemy faces.
    const host::Vec3 edge = camera->WorldToScreenPoint(centre + camera->right() * (body->size().x * 0.5f));
    // Projection tells where the body would appear, not whether something stands before it; the
    // ray back through that pixel settles this.
    const auto hit = host_.physics().Raycast(camera->ScreenPointToRay(host::Vec2{s.x, s.y}));
    const bool inSight = hit && hit->gameObject()->layer() == host::LayerMask::kEnemies;
    bodies.push_back({s, std::fabs(edge.x - s.x), body->material().GetColor(kMask), inSight});
  }
  int checked = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    const Seen& b = bodies[i];
    // A depth of zero or less lies behind the camera, where the projected point means nothing. The
    // margin keeps x within 4 to 356 and y within 4 to 636, so At never has to clamp.
    if (!b.inSight || b.screen.z <= 0 || b.screen.x < 4 || b.screen.y < 4 || b.screen.x > kSize.width - 4 || b.screen.y > kSize.height - 4)
      continue;
    // Enemies walk side by side: a neighbour close by may stand in front, so its paint counts too.
    std::vector<host::Color> paints{b.paint};
    // Neighbours count even when their own centre is hidden. With a radius of 12 pixels, those
    // closer than 30 are included.
    for (size_t j = 0; j < bodies.size(); ++j)
      if (j != i && std::hypot(bodies[j].screen.x - b.screen.x, bodies[j].screen.y - b.screen.y) < 2.5f * b.radius)
        paints.push_back(bodies[j].paint);
    ++checked;
    const auto seen = At(b.screen.x, b.screen.y);
    EXPECT_TRUE(std::any_of(paints.begin(), paints.end(), [&](host::Color p) { return SameHue(seen, p); }))
        << "enemy at " << b.screen.x << "," << b.screen.y << " paint " << b.paint.ToHexRGB() << " seen " << seen[0]
        << "," << seen[1] << "," << seen[2];
  }
  // Without this the test would pass if the loop had skipped every body.
  EXPECT_GT(checked, 0) << "no enemy in sight";

  // The barrier's bar: damaged to 40 %, it is filled over 40 % of its length.
  UniverseManager& universe = UniverseManager::Instance();
  // Worked out from the present health, so damage taken while waiting for the wave is allowed for:
  // 90 left of 100 takes a hit of 50 and leaves 40.
  universe.DealDamage(universe.fenceHP - universe.maxFenceHP * 0.4f, host::Vec3{0, 0, 0});
  host_.Frames(2);
  Render();
  host::Image* bar = HUDManager::Instance().fenceHPBar.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->fillAmount(), 0.4f, 0.01f);
  const host::Rect r = bar->rectTransform().screenRect();
  const host::Color c = bar->color();
  const std::array<int, 3> want{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                                static_cast<int>(std::lround(c.b * 255))};
  auto near = [&](std::array<int, 3> p) {
    return std::abs(p[0] - want[0]) < 20 && std::abs(p[1] - want[1]) < 20 && std::abs(p[2] - want[2]) < 20;
  };
  const float y = r.y + r.height * 0.5f;
  // The samples at 35 % and 45 % enclose the expected edge at 40 %; those at 5 % and 90 % show
  // that both ends agree.
  EXPECT_TRUE(near(At(r.x + r.width * 0.05f, y)));
  EXPECT_TRUE(near(At(r.x + r.width * 0.35f, y)));
  EXPECT_FALSE(near(At(r.x + r.width * 0.45f, y))) << "past 40 % the bar is empty";
  EXPECT_FALSE(near(At(r.x + r.width * 0.9f, y)));
}

TEST_F(LevelFrame, TheReloadBarsFillStandsOutFromTheBarAndFromTheHotZone) {
  ASSERT_TRUE(BootToPlaying());
  ReloadButtonController& bar = *ReloadButtonController::Current();
  WeaponController& weapon = *PlayerController::Instance().currentWeapon;
  const host::Rect r = bar.fillImage->rectTransform().screenRect();
  // Low in the bar, below the caption's letters.
  const auto at = [&](float fraction) { return At(r.x + r.width * fraction, r.y + r.height * 0.15f); };
  // Sums the differences of the three channels: 30 in each makes 90 and is still alike, 31 in each
  // makes 93 and differs.
  const auto differ = [](std::array<int, 3> a, std::array<int, 3> b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90;
  };

  // Between reloads the fill shows how full the clip is.
  bar.UpdateReloadButton(1, 4, -1);
  host_.Frames(1);
  Render();
  EXPECT_TRUE(differ(at(0.1f), at(0.6f))) << "a quarter of a clip fills a quarter of the bar";

  weapon.bulletsInClip = 0;
  weapon.ReloadWeapon();
  ASSERT_TRUE(bar.isReloading);
  const float lo = bar.minHotZone(), hi = bar.maxHotZone();
  // The zone must begin some way into the bar, or there would be no empty stretch before it to
  // sample.
  ASSERT_GT(lo, 0.1f);
  ASSERT_LT(lo, hi);
  ASSERT_TRUE(RunUntil([&] { return bar.fillImage->fillAmount() >= lo * 0.5f; }, 600));
  Render();
  // Read back because the last frame may have carried the fill past lo * 0.5. With lo 0.5, hi 0.7
  // and a fill of 0.25, the samples fall at 0.125, 0.375 and 0.6.
  const float f = bar.fillImage->fillAmount();
  const auto filled = at(f * 0.5f), empty = at((f + lo) * 0.5f), zone = at((lo + hi) * 0.5f);
  EXPECT_TRUE(differ(filled, empty)) << "the fill against the bar";
  EXPECT_TRUE(differ(zone, empty)) << "the hot zone against the bar";
  EXPECT_TRUE(differ(zone, filled)) << "the hot zone against the fill";

  // Halfway into the zone the fill's edge is seen inside it.
  ASSERT_TRUE(RunUntil([&] { return bar.fillImage->fillAmount() >= lo + (hi - lo) * 0.5f; }, 600));
  Render();
  // Both samples lie inside the zone, one behind the fill's edge and one ahead. With a zone from
  // 0.5 to 0.7 the fill stops near 0.6 and they fall at 0.54 and 0.69.
  EXPECT_TRUE(differ(at(lo + (hi - lo) * 0.2f), at(lo + (hi - lo) * 0.95f)));
}

TEST_F(LevelFrame, InTheRealWindowAClickOnAnEnemyFiresAndAFocusLossPausesTheBattle) {
  // Declared before the window, so the display outlives it when the test ends.
  VirtualDisplay x;
  if (!x.up()) GTEST_SKIP() << x.why();
  // Both variables must be in place before the window is made: SDL finds the X server through
  // DISPLAY, and without WAYLAND_DISPLAY it is not led to a Wayland session.
  setenv("DISPLAY", x.display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_TRUE(BootToPlaying());
  context_.Release();  // the window's own context takes over this thread
  GameWindow window(host_, {});
  ASSERT_TRUE(window.RunFrame());
  const PixelSize drawable = window.context().size();
  int ww = 0, wh = 0;
  // SDL gives mouse positions in window units, which can differ from drawable pixels on a scaled
  // display, so both sizes are needed to place the click.
  SDL_GetWindowSize(window.context().window(), &ww, &wh);
  // Fixed frames until an enemy stands in the camera's sight, away from the interface.
  const host::Camera* camera = nullptr;
  host::Vec3 target;
  ASSERT_TRUE(RunUntil([&] {
    camera = host::Camera::main();
    for (const auto& e : UniverseManager::Instance().enemiesObject) {
      if (!e || !e->activeInHierarchy() || !camera) continue;
      // Aims one unit above the enemy's position.
      const host::Vec3 s = camera->WorldToScreenPoint(e->transform().position() + host::Vec3{0, 1, 0});
      if (s.z <= 0 || s.y < drawable.height * 0.3f || s.y > drawable.height * 0.8f) continue;
      const auto hit = host_.physics().Raycast(camera->ScreenPointToRay(host::Vec2{s.x, s.y}));
      if (hit && hit->gameObject()->layer() == host::LayerMask::kEnemies) {
        // RunUntil repeats the predicate without another frame, so the target matches the state in
        // which the click is sent.
        target = s;
        return true;
      }
    }
    return false;
  }, 3000)) << "no enemy came into sight";
  WeaponController* weapon = PlayerController::Instance().currentWeapon.get();
  ASSERT_NE(weapon, nullptr);
  const int before = weapon->bulletsInClip;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(window.context().window());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(target.x * ww / drawable.width);
  // SDL counts y from the top. With a drawable height of 1280 and a window height of 640, a target
  // y of 800 becomes (1280 - 800) * 640 / 1280 = 240.
  e.button.y = static_cast<int>((drawable.height - target.y) * wh / drawable.height);
  SDL_PushEvent(&e);
  // A frame runs between press and release, so they are not both handled in the same one.
  ASSERT_TRUE(window.RunFrame());
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(window.RunFrame());
  // Exact equality also catches a click that fires twice.
  EXPECT_EQ(weapon->bulletsInClip, before - 1) << "the click on the enemy fired one shot";

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = SDL_GetWindowID(window.context().window());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(window.RunFrame());
  EXPECT_TRUE(UniverseManager::Instance().isPaused()) << "going to the background pauses the battle";
}

}  // namespace
}  // namespace vexa::frontend
