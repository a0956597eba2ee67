// The window with the real Splash scene: the intro that closes the title sequence is drawn from
// the game's own widgets (no picture stands in for it) and moves while it plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "config/game_scene_type.h"
#include "frontend/egl_offscreen_context.h"
#include "frontend/frame_renderer.h"
#include "fx/splash_player.h"
#include "host/game_object.h"
#include "host/test_host.h"
#include "host/video_player.h"
#include "scenes/game_scenes.h"
#include "tests/scenes/offline_game_options.h"

namespace vexa::frontend {
namespace {

// Boots the Splash scene offscreen, waits for its video player to start, then draws two moments of
// the playback and compares them pixel by pixel.
constexpr PixelSize kSize{360, 640};

TEST(SplashFrame, TheIntroIsDrawnWithoutStandInPicturesAndMoves) {
  host::TestHost host;
  EglOffscreenContext context(kSize);
  host.display().SetScreenSize(kSize.width, kSize.height);
  FrameRenderer renderer;
  scenes::RegisterGameScenes(host, testing::OfflineGameOptions(false, false));
  host.scenes().LoadScene(kSplashSceneIndex);
  host.Frames(2);
  auto* player = host::GameObject::FindObjectOfType<SplashPlayer>();
  ASSERT_NE(player, nullptr);
  host::VideoPlayer* video = player->gameObject().GetComponent<host::VideoPlayer>();
  ASSERT_NE(video, nullptr);
  // Waits at most 600 frames and stops as soon as playback starts; the assertion after it turns a
  // timeout into a failure.
  for (int i = 0; i < 60 * 10 && !video->isPlaying(); ++i) host.Frames(1);
  ASSERT_TRUE(video->isPlaying());
  host.Frames(3);
  renderer.Render(host, context);
  EXPECT_EQ(renderer.stats().widgets.placeholders, 0) << "a picture the game does not have stands in for the intro";
  const std::vector<std::uint8_t> early = context.ReadPixels();
  host.Seconds(0.6);
  // If the intro had ended by now, the second picture would show something else and the difference
  // would prove nothing about motion.
  ASSERT_TRUE(video->isPlaying());
  renderer.Render(host, context);
  EXPECT_EQ(renderer.stats().widgets.placeholders, 0);
  const std::vector<std::uint8_t> later = context.ReadPixels();
  ASSERT_EQ(early.size(), later.size());
  size_t changed = 0;
  for (size_t i = 0; i < early.size(); i += 4) {
    // Adds 1 when the red, green and blue differences total more than 60 of 765; 20 + 20 + 20 does
    // not count, and alpha is ignored.
    changed += std::abs(early[i] - later[i]) + std::abs(early[i + 1] - later[i + 1]) +
                   std::abs(early[i + 2] - later[i + 2]) > 60;
  }
  // At four bytes a pixel, 360 x 640 gives 230400 pixels, so at least 11521 must change.
  EXPECT_GT(changed, early.size() / 4 / 20) << "the intro moves: over a twentieth of the screen changes";
}

}  // namespace
}  // namespace vexa::frontend
