// The offscreen backend draws known pixels without a display, pictures survive the PNG round trip,
// text really lands in the atlas, and the frame clock never hands the host a huge or negative frame.
#include <gtest/gtest.h>
#include <epoxy/gl.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "frontend/egl_offscreen_context.h"
#include "frontend/frame_clock.h"
#include "frontend/glyph_atlas.h"
#include "frontend/png_writer.h"
#include "frontend/quad_batch.h"

namespace vexa::frontend {
namespace {

// Rows in the buffer run from the top down, four bytes a pixel, while quads are placed from the
// bottom. In the 64 x 32 picture the bottom row is therefore yFromTop 31, and pixel (2, 31) starts
// at byte (31 * 64 + 2) * 4 = 7944.
std::array<int, 4> PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int yFromTop) {
  const size_t i = (static_cast<size_t>(yFromTop) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(OffscreenBackend, QuadsLandWhereTheirPixelRectanglesAre) {
  // The context comes first because the GL calls and the batch below need a current one.
  EglOffscreenContext context({64, 32});
  glViewport(0, 0, 64, 32);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  QuadBatch batch;
  batch.Begin(context.size());
  batch.Rect({0, 0, 16, 8}, host::Color(1, 0, 0, 1));            // bottom-left corner
  batch.Rect({40, 20, 10, 10}, host::Color(0, 1, 0, 0.5f));      // half over the blue
  batch.SetClip(PixelRect{0, 16, 64, 16});                       // top half only
  batch.Rect({20, 0, 8, 32}, host::Color(1, 1, 1, 1));
  batch.End();
  // The two unclipped quads share a draw call. The new clip must not touch them, so the white quad
  // goes into a second call.
  EXPECT_EQ(batch.drawCalls(), 2);
  const auto pixels = context.ReadPixels();
  EXPECT_EQ(PixelAt(pixels, 64, 2, 31), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(pixels, 64, 20, 31)[2], 255) << "outside every quad the clear colour stays";
  const auto half = PixelAt(pixels, 64, 45, 6);
  // Half green over blue gives about 128 green and leaves about 127 blue; the tolerance covers
  // rounding. Row 6 from the top is y 25 from the bottom, inside the quad's 20 to 30.
  EXPECT_NEAR(half[1], 128, 2);
  EXPECT_NEAR(half[2], 127, 2);
  // The white quad covers column 24 over the full height. Row 2 is y 29 from the bottom, inside
  // the clip's 16 to 32, while row 28 is y 3 and below it.
  EXPECT_EQ(PixelAt(pixels, 64, 24, 2), (std::array<int, 4>{255, 255, 255, 255})) << "inside the clip";
  EXPECT_EQ(PixelAt(pixels, 64, 24, 28), (std::array<int, 4>{0, 0, 255, 255})) << "clipped away";
}

// The software rasteriser gets a spare thread over the cores the process may use; a value the
// user set stays.
TEST(OffscreenBackend, TheRasteriserGetsASpareThreadUnlessTheUserChoseACount) {
  const char* before = std::getenv("LP_NUM_THREADS");
  // The text is copied because the pointer from getenv may go stale once the variable changes.
  // Afterwards `before` only tells whether the variable was set at all.
  const std::string saved = before ? before : "";
  cpu_set_t cores;
  CPU_ZERO(&cores);
  ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
  unsetenv("LP_NUM_THREADS");
  GlContext::PrepareSoftwareRasteriser();
  ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
  // Four usable cores give 5 threads; from 15 cores on the count stays at 16.
  EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), std::to_string(std::min(CPU_COUNT(&cores) + 1, 16)));
  setenv("LP_NUM_THREADS", "5", 1);
  GlContext::PrepareSoftwareRasteriser();
  EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "5");
  // Puts the environment back for the tests that follow in this process. A variable that was unset
  // is removed again, since an empty one would still count as set.
  if (before) setenv("LP_NUM_THREADS", saved.c_str(), 1);
  else unsetenv("LP_NUM_THREADS");
}

TEST(OffscreenBackend, RefusesImpossibleSizes) {
  EXPECT_THROW(EglOffscreenContext({0, 10}), ContextError);
  EXPECT_THROW(EglOffscreenContext({10, 100000}), ContextError);
}

TEST(PngWriter, WritesAPictureThatReadsBackTheSameAndRefusesBadInput) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("vexa-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::uint8_t> rgba(3 * 2 * 4);
  // The 24 bytes run from 0 to 230 without wrapping, so all differ and a swapped row or channel
  // would show.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 10);
  const auto file = dir / "shot.png";
  std::string error;
  ASSERT_TRUE(WritePng(file, 3, 2, rgba, &error)) << error;
  int w = 0, h = 0, n = 0;
  unsigned char* back = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), back));
  stbi_image_free(back);
  // 4 x 2 pixels need 32 bytes and the buffer holds 24, so the size check must refuse it.
  EXPECT_FALSE(WritePng(file, 4, 2, rgba, &error));
  // The writer reports a missing folder as an error and does not create it.
  EXPECT_FALSE(WritePng(dir / "missing" / "x.png", 3, 2, rgba, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  std::filesystem::remove_all(dir);
}

TEST(GlyphAtlas, RendersInkForLettersAndNoneForSpaces) {
  EglOffscreenContext context({8, 8});
  GlyphAtlas atlas;
  // Each glyph reference is read before the next Get, so the test does not depend on it outliving
  // a change in the atlas.
  const Glyph& a = atlas.Get(U'A', 32, true);
  EXPECT_GT(a.advance, 10);
  EXPECT_EQ(a.height, atlas.LineHeight(32, true));
  // Only the inked box of the cell is kept and drawn: inside the cell, well short of a line high.
  EXPECT_GE(a.inkX, 0);
  EXPECT_GE(a.inkY, 0);
  EXPECT_LE(a.inkX + a.inkWidth, a.width);
  EXPECT_LE(a.inkY + a.inkHeight, a.height);
  EXPECT_LT(a.inkHeight, a.height);
  EXPECT_GT(a.inkWidth, 10);
  const Glyph& space = atlas.Get(U' ', 32, true);
  EXPECT_EQ(space.width, 0);
  EXPECT_GT(space.advance, 0);
  const Glyph& missing = atlas.Get(U'\U0010FFFD', 20, false);  // a private-use code point no font has
  EXPECT_GT(missing.advance, 0) << "a missing glyph still takes room";
  EXPECT_NE(atlas.Texture(), 0u);
  EXPECT_EQ(GlyphAtlas::ClampSize(1000), GlyphAtlas::kMaxSize);
  // NaN fails every ordering comparison and would slip through a plain clamp, hence the fixed
  // fallback.
  EXPECT_EQ(GlyphAtlas::ClampSize(std::nanf("")), 14);
}

TEST(FrameClock, ClampsStallsAndBackwardsClocksAndPacesToTheTarget) {
  using namespace std::chrono;
  FrameClock clock(0.1f);
  // Time points are handed in, so stalls of seconds are tested without sleeping.
  const auto t0 = FrameClock::Clock::time_point{} + seconds(100);
  EXPECT_FLOAT_EQ(clock.Tick(t0), 1.0f / 60.0f) << "the first frame is one nominal frame";
  EXPECT_NEAR(clock.Tick(t0 + milliseconds(20)), 0.02f, 1e-5f);
  EXPECT_FLOAT_EQ(clock.Tick(t0 + seconds(5)), 0.1f) << "a stall is clamped";
  EXPECT_FLOAT_EQ(clock.Tick(t0 + seconds(4)), 0.0f) << "a clock going back is no negative frame";
  // After Resume the next Tick counts as a first one; otherwise the long gap would come out as the
  // 0.1 clamp.
  clock.Resume();
  EXPECT_FLOAT_EQ(clock.Tick(t0 + seconds(600)), 1.0f / 60.0f) << "time away in the background is not counted";
  // 5 ms of the 16.67 ms frame are used up, so about 11.67 ms remain.
  const auto wait = clock.WaitBeforeNextFrame(t0 + seconds(600) + milliseconds(5));
  EXPECT_NEAR(duration<double>(wait).count(), 1.0 / 60 - 0.005, 1e-4);
  // A negative rate switches pacing off: no wait even at the very start of a frame, where 60
  // frames a second would ask for the full 16.67 ms.
  clock.SetTargetFrameRate(-1);
  EXPECT_EQ(clock.WaitBeforeNextFrame(t0 + seconds(600)), FrameClock::Clock::duration::zero());
}

}  // namespace
}  // namespace vexa::frontend
