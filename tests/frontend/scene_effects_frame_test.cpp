// The scene effects as the window draws them in the real Level scene of stage 3, offscreen at fixed
// frames and seed: a shake moves the whole picture and leaves it exactly as it was, a hit barrier
// block shows its cracks and its neighbours do not, and a lamp whose light is off is dark on the
// screen. With VEXA_TEST_FRAMES set to a folder each picture is written there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "battle/combat/abilities_manager.h"
#include "battle/combat/emp_field_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_scene_type.h"
#include "frontend/egl_offscreen_context.h"
#include "frontend/frame_renderer.h"
#include "frontend/png_writer.h"
#include "fx/camera_controller.h"
#include "fx/fence_shake_controller.h"
#include "fx/level_lamp_blink_fx.h"
#include "fx/level_lamps_controller.h"
#include "host/camera.h"
#include "host/canvas.h"
#include "host/game_object.h"
#include "host/test_host.h"
#include "hud/game_tutotial_manager.h"
#include "scenes/game_scenes.h"
#include "tests/scenes/offline_game_options.h"

namespace vexa::frontend {
namespace {

constexpr PixelSize kSize{360, 640};

class SceneEffectsFrame : public ::testing::Test {
 protected:
  SceneEffectsFrame() : context_(kSize) {
    host_.display().SetScreenSize(kSize.width, kSize.height);
    renderer_ = std::make_unique<FrameRenderer>();
    scenes::RegisterGameScenes(host_, testing::OfflineGameOptions(true, true, 3));
    host_.scenes().LoadScene(kSplashSceneIndex);
  }
  bool BootToPlaying() {
    if (!RunUntil([] { return UniverseManager::TryInstance() != nullptr; }, 1200)) return false;
    GameTutotialManager::Instance().skipTutorials = true;
    return RunUntil([] { return LevelPlayManager::TryInstance() &&
                                LevelPlayManager::Instance().currentState == LevelPlayState::playing; }, 1200);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) host_.Frames(1);
    return done();
  }
  // The field alone, the interface out of the way.
  std::vector<std::uint8_t> Render(const std::string& name) {
    std::vector<host::Canvas*> canvases(host_.world().ComponentsOf<host::Canvas>().begin(),
                                        host_.world().ComponentsOf<host::Canvas>().end());
    for (host::Canvas* c : canvases) c->SetEnabled(false);
    renderer_->Render(host_, context_);
    for (host::Canvas* c : canvases) c->SetEnabled(true);
    std::vector<std::uint8_t> pixels = context_.ReadPixels();
    const char* dir = std::getenv("VEXA_TEST_FRAMES");
    if (dir != nullptr && !name.empty()) WritePng(std::string(dir) + "/" + name + ".png", kSize.width, kSize.height, pixels);
    return pixels;
  }
  // Brightness (0-765) at a screen point, origin bottom-left.
  static int Light(const std::vector<std::uint8_t>& p, host::Vec3 screen) {
    const int x = std::clamp(static_cast<int>(screen.x), 0, kSize.width - 1);
    const int y = std::clamp(kSize.height - 1 - static_cast<int>(screen.y), 0, kSize.height - 1);
    const size_t i = (static_cast<size_t>(y) * kSize.width + x) * 4;
    return p[i] + p[i + 1] + p[i + 2];
  }
  // Pixels of a box around a screen point that differ between two pictures.
  static int Changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, host::Vec3 at, int half) {
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        const host::Vec3 p{at.x + static_cast<float>(dx), at.y + static_cast<float>(dy), 0};
        n += std::abs(Light(a, p) - Light(b, p)) > 30;
      }
    return n;
  }
  static host::Vec3 OnScreen(host::Vec3 world) { return host::Camera::main()->WorldToScreenPoint(world); }

  host::TestHost host_;
  EglOffscreenContext context_;
  std::unique_ptr<FrameRenderer> renderer_;
};

TEST_F(SceneEffectsFrame, AShakeMovesThePictureAndLeavesItExactlyAsItWas) {
  ASSERT_TRUE(BootToPlaying());
  CameraController& camera = *UniverseManager::Instance().mainCameraController;
  ASSERT_TRUE(RunUntil([&] { return !camera.isShaking(); }, 600));
  // Game time stands still, so only the camera moves: a shake counts physics steps, not game time.
  // The lamps flicker by chance whatever the clock says: with no flicker of their own and every lamp
  // lit, the two pictures differ only by where the camera is.
  LevelLampsController& lamps = LevelLampsController::Instance();
  lamps.blinkProbability = -1;
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& lamp : lamps.levelLamps)
      if (!lamp->GetComponent<LevelLampBlinkFX>()->isLit()) return false;
    return true;
  }, 600));
  host_.time().SetTimeScale(0.0f);
  host_.Frames(2);
  const auto rest = Render("shake_rest");
  camera.Shake(0.3f, 0.6f, CameraController::ShakeTransitionIn | CameraController::ShakeTransitionOut);
  host_.Frames(15);
  const auto shaken = Render("shake_middle");
  int moved = 0;
  for (size_t i = 0; i < rest.size(); i += 4) moved += std::abs(rest[i] - shaken[i]) + std::abs(rest[i + 1] - shaken[i + 1]) > 40;
  EXPECT_GT(moved, kSize.width * kSize.height / 50) << "the whole field shifts";
  ASSERT_TRUE(RunUntil([&] { return !camera.isShaking(); }, 100));
  EXPECT_EQ(Render("shake_after"), rest) << "back exactly where it rested";
}

TEST_F(SceneEffectsFrame, AHitBlockShowsItsCracksAndItsNeighboursStayWhole) {
  ASSERT_TRUE(BootToPlaying());
  host_.time().SetTimeScale(0.0f);
  UniverseManager& universe = UniverseManager::Instance();
  FenceShakeController& barrier = *universe.fence->GetComponent<FenceShakeController>();
  // The middle of each block's top face.
  auto top = [&](const host::Ref<host::GameObject>& block) { return OnScreen(block->transform().position() + host::Vec3{0, 1, 0}); };
  host_.Frames(1);
  const auto whole = Render("barrier_whole");
  universe.DealDamage(universe.maxFenceHP * 0.7f, barrier.fenceBlock1->transform().position());
  host_.Frames(1);
  const auto cracked = Render("barrier_cracked");
  EXPECT_GT(Changed(whole, cracked, top(barrier.fenceBlock1), 6), 20) << "the struck block shows its damage";
  EXPECT_EQ(Changed(whole, cracked, top(barrier.fenceBlock2), 6), 0);
  EXPECT_EQ(Changed(whole, cracked, top(barrier.fenceBlock3), 6), 0);
}

TEST_F(SceneEffectsFrame, DuringAnEmpFieldTheLampsThatAreOffAreDark) {
  ASSERT_TRUE(BootToPlaying());
  LevelLampsController& lamps = LevelLampsController::Instance();
  auto lit = [&] {
    for (const auto& lamp : lamps.levelLamps)
      if (!lamp->GetComponent<LevelLampBlinkFX>()->isLit()) return false;
    return true;
  };
  lamps.blinkProbability = -1;  // no flicker of their own, so every flicker seen is the field's
  ASSERT_TRUE(RunUntil(lit, 600));
  const auto before = Render("lamps_lit");
  std::vector<int> litLight;
  for (const auto& lamp : lamps.levelLamps) litLight.push_back(Light(before, OnScreen(lamp->transform().position())));
  auto* field = AbilitiesManager::Instance().gameObject().GetComponent<EMPFieldController>();
  field->StartEnergyField({-6.0f, 0.0f, 0.0f});
  int mostOff = 0, checked = 0;
  for (int f = 0; f < 40; ++f) {
    host_.Frames(1);
    const auto now = Render(f == 20 ? "lamps_emp" : "");
    int off = 0;
    for (size_t i = 0; i < lamps.levelLamps.size(); ++i) {
      const host::Vec3 at = OnScreen(lamps.levelLamps[i]->transform().position());
      if (lamps.levelLamps[i]->GetComponent<LevelLampBlinkFX>()->isLit()) continue;
      ++off;
      ++checked;
      EXPECT_LT(Light(now, at), litLight[i] - 150) << "lamp " << i << " is off but still bright";
    }
    mostOff = std::max(mostOff, off);
  }
  EXPECT_GE(mostOff, 2) << "the field makes several lamps flicker at once";
  EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace vexa::frontend
