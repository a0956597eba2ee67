// The renderer draws what the host holds where the host says it is: paints of primitives where the
// main camera projects them, hit flash and dissolve from the materials, widget fills, texts and
// clipping inside their rectangles, canvases in sort order, and the same frame twice gives the
// same pixels. All offscreen, at fixed frames.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "frontend/egl_offscreen_context.h"
#include "frontend/frame_renderer.h"
#include "frontend/mesh_library.h"
#include "frontend/png_writer.h"
#include "frontend/post_effects.h"
#include "host/camera.h"
#include "host/canvas.h"
#include "host/canvas_group.h"
#include "host/display.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/material.h"
#include "host/mesh_renderer.h"
#include "host/particle_effect.h"
#include "host/post_process_volume.h"
#include "host/rect_mask.h"
#include "host/rect_transform.h"
#include "host/scroll_rect.h"
#include "host/test_host.h"
#include "host/text.h"

namespace vexa::frontend {
namespace {

using host::Color;
using host::Vec2;
using host::Vec3;

constexpr PixelSize kSize{360, 640};

// Plain ints, so differences between channels can be negative without wrapping.
struct Rgb {
  int r, g, b;
};

class Frame : public ::testing::Test {
 protected:
  // The context is current by the time the body runs, which the renderer needs for its GL objects.
  Frame() : context_(kSize) {
    host_.display().SetScreenSize(kSize.width, kSize.height);
    renderer_ = std::make_unique<FrameRenderer>();
  }
  void Render() {
    renderer_->Render(host_, context_);
    pixels_ = context_.ReadPixels();
    // Set VEXA_TEST_FRAMES to a folder to look at what a test saw.
    if (const char* dir = std::getenv("VEXA_TEST_FRAMES")) {
      // The file is named after the test, so each further Render in a test overwrites the picture
      // and the last one remains.
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      WritePng(std::string(dir) + "/" + info->name() + ".png", kSize.width, kSize.height, pixels_);
    }
  }
  // x, y in host screen pixels (origin bottom-left).
  Rgb At(float x, float y) const {
    // Flips y for the buffer, whose first row is the top: y 515 reads row 124. Nothing is clamped,
    // so callers must stay within 0 to 359 and 0 to 639.
    const int px = static_cast<int>(x), py = kSize.height - 1 - static_cast<int>(y);
    const size_t i = (static_cast<size_t>(py) * kSize.width + px) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  static bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // Pixels in a rectangle that differ from `background` by more than `tolerance` in any channel.
  int InkIn(float x0, float y0, float x1, float y1, Rgb background, int tolerance = 40) const {
    // The upper bounds are left out: x from 20 to 340 visits 320 columns. Starting points may be
    // fractions; the steps are whole pixels from there.
    int ink = 0;
    for (float y = y0; y < y1; ++y)
      for (float x = x0; x < x1; ++x)
        if (!Near(At(x, y), background, tolerance)) ++ink;
    return ink;
  }
  host::Camera& MakeCamera(Vec3 position, Vec3 euler) {
    host::GameObject& cam = host::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition(position);
    cam.transform().SetEulerAngles(euler);
    auto& c = cam.AddComponent<host::Camera>();
    // 0.1 * 255 is 25.5 and reads back as 26, which is the {26, 26, 26} the tests compare the
    // empty background with.
    c.backgroundColor = Color(0.1f, 0.1f, 0.1f, 1);
    return c;
  }
  host::SkinnedMeshRenderer& MakeBody(Vec3 position, Color paint) {
    host::GameObject& body = host::GameObject::Create("Enemy");
    body.transform().SetPosition(position);
    auto& r = body.AddComponent<host::SkinnedMeshRenderer>(host::PrimitiveShape::Capsule, Vec3{0.8f, 1.8f, 0.8f});
    // White under the mask colour leaves the paint as given, a black luminance adds nothing and
    // level 0 dissolves nothing. A test then changes the one value it is about.
    r.material().SetColor("_Color", Color::white());
    r.material().SetColor("_MaskColor", paint);
    r.material().SetColor("_LuminanceColor", Color::black());
    r.material().SetFloat("_Level", 0);
    return r;
  }
  host::Canvas& MakeCanvas(int order = 0) {
    host::RectTransform& root = host::RectTransform::Create("Canvas");
    auto& canvas = root.gameObject().AddComponent<host::Canvas>();
    canvas.SetSortingOrder(order);
    return canvas;
  }
  // A widget with both anchors at the parent's lower-left corner: position and size in canvas units.
  static host::RectTransform& Widget(const char* name, host::RectTransform& parent, Vec2 lowerLeft, Vec2 size) {
    host::RectTransform& rt = host::RectTransform::Create(name, &parent);
    // With both anchors in one point the size delta is the size itself, and with the pivot in the
    // corner the anchored position is the lower-left corner. Divided by two, the numbers are
    // screen pixels.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(lowerLeft);
    return rt;
  }

  // The order matters at the end: the renderer is destroyed first, while its context is still
  // there.
  host::TestHost host_;
  EglOffscreenContext context_;
  std::unique_ptr<FrameRenderer> renderer_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(Frame, EachBodyShowsItsPaintWhereTheMainCameraProjectsIt) {
  host::Camera& camera = MakeCamera({0, 3, -8}, {12, 0, 0});
  // Each paint uses a single channel, so light may change its strength but the other two channels
  // must stay low.
  const std::array<std::pair<Vec3, Color>, 3> bodies = {{{{-2.5f, 0.9f, 2}, Color(1, 0, 0)},
                                                        {{0, 0.9f, 4}, Color(0, 1, 0)},
                                                        {{2.5f, 0.9f, 2}, Color(0, 0, 1)}}};
  for (const auto& [p, c] : bodies) MakeBody(p, c);
  host_.Frames(1);
  Render();
  // Stops here if no camera was used; otherwise every colour below would fail without telling why.
  ASSERT_TRUE(renderer_->stats().hadCamera);
  for (const auto& [p, c] : bodies) {
    const Vec3 s = camera.WorldToScreenPoint(p);
    const Rgb seen = At(s.x, s.y);
    // Lit paint keeps its hue: the painted channel clearly dominates.
    const int want[3] = {static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)};
    const int got[3] = {seen.r, seen.g, seen.b};
    for (int k = 0; k < 3; ++k) {
      if (want[k]) EXPECT_GT(got[k], 90) << "paint channel " << k << " at " << s.x << "," << s.y;
      else EXPECT_LT(got[k], 60) << "other channel " << k << " at " << s.x << "," << s.y;
    }
  }
  // Between the bodies the background shows.
  const Vec3 gap = camera.WorldToScreenPoint({-1.25f, 2.6f, 2});
  EXPECT_TRUE(Near(At(gap.x, gap.y), {26, 26, 26}, 3));
}

TEST(SceneSize, TheStartUpRequestCapsTheSceneHeightAndTheTargetKeepsItsAspect) {
  struct Case {
    std::optional<std::pair<int, int>> request;
    PixelSize target, scene;
  };
  const Case cases[] = {
      {std::nullopt, {720, 1280}, {720, 1280}},  // nothing asked for
      {std::pair{1480, 720}, {720, 1280}, {405, 720}},
      {std::pair{1920, 1080}, {720, 1280}, {608, 1080}},
      {std::pair{1920, 1080}, {1280, 720}, {1280, 720}},  // already lower: drawn as it is
      {std::pair{720, 1280}, {720, 1280}, {720, 1280}},
  };
  for (const Case& c : cases) {
    host::Display display(c.target.width, c.target.height);
    if (c.request) display.SetResolution(c.request->first, c.request->second, true, 60);
    const PixelSize got = FrameRenderer::SceneSize(display, c.target);
    EXPECT_EQ(got.width, c.scene.width) << c.target.width << "x" << c.target.height;
    EXPECT_EQ(got.height, c.scene.height) << c.target.width << "x" << c.target.height;
  }
}

// At half the height the bodies keep their paint where the camera projects them, and the
// interface, drawn after the scaled scene at the frame's own size, has the very same pixels.
TEST_F(Frame, AtALowerStartUpResolutionTheSceneIsScaledUpAndTheInterfaceStaysSharp) {
  host::Camera& camera = MakeCamera({0, 3, -8}, {12, 0, 0});
  const std::array<std::pair<Vec3, Color>, 3> bodies = {{{{-2.5f, 0.9f, 2}, Color(1, 0, 0)},
                                                        {{0, 0.9f, 4}, Color(0, 1, 0)},
                                                        {{2.5f, 0.9f, 2}, Color(0, 0, 1)}}};
  for (const auto& [p, c] : bodies) MakeBody(p, c);
  host::Canvas& canvas = MakeCanvas();
  // Canvas units are twice the pixels here: the interface lies in the band y 550-580, x 10-160.
  host::RectTransform& label = Widget("Label", canvas.rectTransform(), {20, 1100}, {200, 60});
  auto& text = label.gameObject().AddComponent<host::Text>();
  text.SetText("Stage 10");
  text.SetFontSize(28);
  Widget("Badge", canvas.rectTransform(), {260, 1100}, {60, 60}).gameObject().AddComponent<host::Image>().SetColor(Color(1, 0.6f, 0));
  host_.Frames(1);
  Render();
  const std::vector<std::uint8_t> full = pixels_;

  host_.display().SetResolution(kSize.width / 2, kSize.height / 2, true, 60);
  host_.display().SetScreenSize(kSize.width, kSize.height);
  ASSERT_EQ(FrameRenderer::SceneSize(host_.display(), kSize).height, kSize.height / 2);
  Render();
  for (const auto& [p, c] : bodies) {
    const Vec3 s = camera.WorldToScreenPoint(p);
    const Rgb seen = At(s.x, s.y);
    const int want[3] = {static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)};
    const int got[3] = {seen.r, seen.g, seen.b};
    for (int k = 0; k < 3; ++k) {
      if (want[k]) EXPECT_GT(got[k], 90) << "paint channel " << k;
      else EXPECT_LT(got[k], 60) << "other channel " << k;
    }
  }
  // The band of the interface (over the plain background) is the same to the byte.
  int differing = 0, inked = 0;
  for (int y = 550; y < 580; ++y)
    for (int x = 10; x < 160; ++x) {
      const size_t i = (static_cast<size_t>(kSize.height - 1 - y) * kSize.width + x) * 4;
      for (int k = 0; k < 3; ++k) differing += pixels_[i + k] != full[i + k];
      inked += !Near(At(static_cast<float>(x), static_cast<float>(y)), {26, 26, 26}, 40);
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 600) << "the label and the badge are drawn";
  // The scene itself is softer, not different: the picture stays close to the full one.
  double sum = 0;
  for (size_t i = 0; i < full.size(); ++i) sum += std::abs(static_cast<int>(pixels_[i]) - static_cast<int>(full[i]));
  EXPECT_LT(sum / static_cast<double>(full.size()), 3.0);
}

TEST_F(Frame, HitFlashBrightensAndAFinishedDissolveOrACulledLayerHidesTheBody) {
  host::Camera& camera = MakeCamera({0, 1, -6}, {0, 0, 0});
  // The paint is dim on purpose: adding 0.5 to each channel still has room, and green can rise by
  // about 127 from near nothing.
  auto& flashed = MakeBody({-1.2f, 1, 0}, Color(0.5f, 0, 0));
  auto& gone = MakeBody({1.2f, 1, 0}, Color(0, 0, 0.6f));
  host_.Frames(1);
  Render();
  const Vec3 a = camera.WorldToScreenPoint({-1.2f, 1, 0});
  const Rgb before = At(a.x, a.y);
  // Only the materials change and no frame runs, so the renderer has to read them afresh in each
  // Render.
  flashed.SetColorOnAll(host::Material::PropertyToID("_LuminanceColor"), Color(0.5f, 0.5f, 0.5f));
  gone.SetFloatOnAll(host::Material::PropertyToID("_Level"), 1.0f);
  Render();
  const Rgb after = At(a.x, a.y);
  EXPECT_GT(after.g, before.g + 100) << "the grey flash is added to the lit colour";
  const Vec3 b = camera.WorldToScreenPoint({1.2f, 1, 0});
  EXPECT_TRUE(Near(At(b.x, b.y), {26, 26, 26}, 3)) << "a fully dissolved body is not drawn";
  // A layer the camera leaves out is not drawn either.
  flashed.gameObject().SetLayer(host::LayerMask::kUI);
  camera.cullingMask = host::LayerMask::Of(host::LayerMask::kDefault);
  Render();
  EXPECT_TRUE(Near(At(a.x, a.y), {26, 26, 26}, 3));
}

// Opaque closed shapes are drawn without their far side. A long shape seen end-on shows the near
// end, barely hazed; a wrong winding (or a mirrored scale drawn as unmirrored) would leave the far
// end, 100 units further off and deep in the haze.
TEST_F(Frame, AClosedShapeShowsItsNearSideAlsoWhenMirrored) {
  struct Case {
    const char* name;
    host::PrimitiveShape shape;
    Vec3 size, euler, scale;
  };
  // The cylinder and the capsule are long along y and are turned by 90 degrees to lie along z like
  // the boxes. One negative scale factor mirrors a shape and turns the winding of its triangles
  // round, which the renderer has to make up for when it leaves out far sides.
  const Case cases[] = {
      {"box", host::PrimitiveShape::Box, {2, 2, 100}, {0, 0, 0}, {1, 1, 1}},
      {"mirrored box", host::PrimitiveShape::Box, {2, 2, 100}, {0, 0, 0}, {-1, 1, 1}},
      {"cylinder along z", host::PrimitiveShape::Cylinder, {2, 100, 2}, {90, 0, 0}, {1, 1, 1}},
      {"mirrored capsule", host::PrimitiveShape::Capsule, {2, 100, 2}, {90, 0, 0}, {1, -1, 1}},
  };
  host::Camera& camera = MakeCamera({0, 0, -30}, {0, 0, 0});
  for (const Case& c : cases) {
    host::GameObject& object = host::GameObject::Create(c.name);
    // Centred at z 50 and 100 long, the shape runs from z 0 to 100. Seen from z -30, its near end
    // is 30 units away and its far end 130.
    object.transform().SetPosition({0, 0, 50});
    object.transform().SetEulerAngles(c.euler);
    object.transform().SetLocalScale(c.scale);
    object.AddComponent<host::MeshRenderer>(c.shape, c.size).material().SetColor("_Color", Color(1, 0, 0));
    host_.Frames(1);
    Render();
    // The origin is the middle of the near end, so this pixel shows either that end or, with the
    // wrong sides left out, the far one.
    const Vec3 s = camera.WorldToScreenPoint({0, 0, 0});
    const Rgb seen = At(s.x, s.y);
    EXPECT_GT(seen.r, 60) << c.name;
    // The paint has no blue, so blue in the pixel comes from the haze and grows with distance.
    EXPECT_LT(seen.b, 25) << c.name << ": the far end shows through the haze";
    // All cases stand in the same place. The frame after Destroy makes sure the old shape is gone
    // before the next one is drawn.
    host::GameObject::Destroy(object);
    host_.Frames(1);
  }
}

// Round bodies small on screen take meshes of fewer segments: each level still fills its circle
// (the coarsest, an inscribed octagon, nine tenths of it) and shows its near, lit side.
TEST_F(Frame, RoundBodiesOfEverySizeOnScreenFillTheirCircle) {
  // The second argument is the radius in pixels; smaller radii give higher level numbers, which
  // mean coarser meshes.
  EXPECT_EQ(MeshLibrary::LevelFor(host::PrimitiveShape::Sphere, 40), 0);
  EXPECT_EQ(MeshLibrary::LevelFor(host::PrimitiveShape::Sphere, 15), 1);
  EXPECT_EQ(MeshLibrary::LevelFor(host::PrimitiveShape::Capsule, 5), 2);
  EXPECT_EQ(MeshLibrary::LevelFor(host::PrimitiveShape::Box, 2), 0) << "boxes have one level";
  host::Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0});
  struct Ball {
    float x, diameter;
    int level;
  };
  // One ball for each level. They span x -2.8 to -0.8, 0.3 to 0.9 and 2.05 to 2.35, so no ball
  // gets into the pixel count of another.
  const Ball balls[] = {{-1.8f, 2.0f, 0}, {0.6f, 0.6f, 1}, {2.2f, 0.3f, 2}};
  for (const Ball& b : balls) {
    host::GameObject& ball = host::GameObject::Create("Ball");
    ball.transform().SetPosition({b.x, 0, 0});
    ball.AddComponent<host::MeshRenderer>(host::PrimitiveShape::Sphere, Vec3{b.diameter, b.diameter, b.diameter});
  }
  host_.Frames(1);
  Render();
  for (const Ball& b : balls) {
    const Vec3 c = camera.WorldToScreenPoint({b.x, 0, 0});
    // The radius on screen is measured by projecting the ball's rightmost point as well as its
    // centre.
    const float r = camera.WorldToScreenPoint({b.x + b.diameter * 0.5f, 0, 0}).x - c.x;
    EXPECT_EQ(MeshLibrary::LevelFor(host::PrimitiveShape::Sphere, r), b.level) << "radius " << r;
    const float disc = 3.14159265f * r * r;
    const int ink = InkIn(c.x - r - 3, c.y - r - 3, c.x + r + 3, c.y + r + 3, {26, 26, 26}, 20);
    // An inscribed octagon has an area of 2.83 r², against 3.14 r² for the circle. For a radius of
    // 10 the circle has 314 pixels and the octagon 283, and the bounds are 251 and 352.
    EXPECT_GT(ink, 0.8f * disc) << "radius " << r;
    EXPECT_LT(ink, 1.12f * disc) << "radius " << r;
    // Across and up through the middle the outline meets the circle.
    const float across = static_cast<float>(InkIn(c.x - r - 3, c.y, c.x + r + 3, c.y + 1, {26, 26, 26}, 20));
    const float up = static_cast<float>(InkIn(c.x, c.y - r - 3, c.x + 1, c.y + r + 3, {26, 26, 26}, 20));
    EXPECT_NEAR(across, 2 * r, 2.5f) << "radius " << r;
    EXPECT_NEAR(up, 2 * r, 2.5f) << "radius " << r;
  }
}

TEST_F(Frame, PlayingParticlesDrawAndStoppedOnesDoNot) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  host::GameObject& fx = host::GameObject::Create("Explosion");
  auto& effect = fx.AddComponent<host::ParticleEffect>();
  effect.SetBurstCount(60);
  effect.SetStartColor(Color(1, 0.6f, 0.1f));
  effect.SetStartSize(0.3f);
  // Particles live for a second while the burst is over after a tenth, so there are still some to
  // draw after ten frames.
  effect.SetLifetime(1.0f);
  effect.SetDuration(0.1f);
  effect.Play();
  host_.Frames(10);
  Render();
  EXPECT_GT(renderer_->stats().scene.particles, 20);
  EXPECT_GT(InkIn(120, 260, 240, 420, {26, 26, 26}), 400);
  // No frame runs after Stop, so the particles have to go at once and not fade out. The count of
  // zero over the whole screen, at a tolerance of 3, shows that nothing is left behind.
  effect.Stop();
  Render();
  EXPECT_EQ(renderer_->stats().scene.particles, 0);
  EXPECT_EQ(InkIn(0, 0, 360, 640, {26, 26, 26}, 3), 0);
}

TEST_F(Frame, ImagesFillTextsAndClippingStayInTheirRectangles) {
  // 360 x 640 is half the reference size, so one canvas unit is half a pixel.
  host::Canvas& canvas = MakeCanvas();
  host::RectTransform& root = canvas.rectTransform();
  // In pixels the bar runs from x 20 to 220 and y 500 to 530. A quarter filled ends at x 70,
  // between the samples at 68 and 74.
  auto& bar = Widget("Bar", root, {40, 1000}, {400, 60}).gameObject().AddComponent<host::Image>();
  bar.SetColor(Color(0, 1, 0));
  bar.SetType(host::Image::Type::Filled);
  bar.SetFillAmount(0.25f);
  auto& label = Widget("Label", root, {40, 600}, {640, 120}).gameObject().AddComponent<host::Text>();
  // The markup must win over the label's own settings: RED takes the tag's colour, while BIG keeps
  // the white set below.
  label.SetText("<color=#FF0000>RED</color> <size=60><i>BIG</i></size>");
  label.SetFontSize(40);
  label.SetColor(Color(1, 1, 1));
  label.SetAlignment(host::Text::Alignment::MiddleLeft);
  // A viewport that shows only the lower half of its content.
  host::RectTransform& viewport = Widget("Viewport", root, {40, 200}, {400, 100});
  viewport.gameObject().AddComponent<host::RectMask>();
  // The content is twice as high as its viewport. On screen it would reach from y 100 to 200, but
  // the mask ends at 150, between the samples at 120 and 160.
  auto& content = Widget("Content", viewport, {0, 0}, {400, 200}).gameObject().AddComponent<host::Image>();
  content.SetColor(Color(0, 0, 1));
  host_.Frames(1);
  Render();
  // There is no camera in this test, so this is the colour the renderer leaves where nothing is
  // drawn.
  const Rgb bg{20, 23, 31};
  // The bar: a quarter of 400 units from the left is 50 pixels.
  EXPECT_TRUE(Near(At(22, 515), {0, 255, 0}, 2));
  EXPECT_TRUE(Near(At(68, 515), {0, 255, 0}, 2));
  EXPECT_TRUE(Near(At(74, 515), bg, 3)) << "past the fill nothing is drawn";
  // Text ink lies inside the label's rectangle, red on the left and white further right.
  const int inside = InkIn(20, 300, 340, 360, bg);
  EXPECT_GT(inside, 300);
  // The label ends at y 360 and the bar starts at 500; two pixels are left out at either side.
  EXPECT_EQ(InkIn(0, 362, 360, 498, bg), 0) << "no ink between the label and the bar";
  int red = 0, white = 0;
  for (float y = 300; y < 360; ++y)
    for (float x = 20; x < 340; ++x) {
      // Letter edges blend with the background, so only clearly red and clearly white pixels are
      // counted.
      const Rgb p = At(x, y);
      if (p.r > 200 && p.g < 60) ++red;
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  EXPECT_GT(red, 30);
  EXPECT_GT(white, 30);
  // The content shows inside its viewport and is cut at the viewport's top.
  EXPECT_TRUE(Near(At(100, 120), {0, 0, 255}, 2));
  EXPECT_TRUE(Near(At(100, 160), bg, 3)) << "content above the viewport is clipped";
}

TEST_F(Frame, CanvasesDrawInSortOrderAndGroupsFadeTheirWidgets) {
  // Made first on purpose: drawing in order of creation would put this canvas underneath.
  host::Canvas& top = MakeCanvas(5);
  host::Canvas& bottom = MakeCanvas(0);
  Widget("Over", top.rectTransform(), {0, 0}, {200, 200}).gameObject().AddComponent<host::Image>().SetColor(Color(1, 0, 0));
  Widget("Under", bottom.rectTransform(), {0, 0}, {400, 400}).gameObject().AddComponent<host::Image>().SetColor(Color(0, 0, 1));
  host::RectTransform& faded = Widget("Faded", bottom.rectTransform(), {400, 0}, {200, 200});
  // The alpha sits on the parent, and the white child has to take it over: 0.5 * 255 + 0.5 * 20 is
  // 137.5, and likewise about 139 and 143 for the other two channels of the background.
  faded.gameObject().AddComponent<host::CanvasGroup>().SetAlpha(0.5f);
  Widget("Child", faded, {0, 0}, {200, 200}).gameObject().AddComponent<host::Image>().SetColor(Color(1, 1, 1));
  // A square turned by 45 degrees covers its centre and not its bounding box's corner.
  host::RectTransform& turned = Widget("Turned", bottom.rectTransform(), {100, 900}, {200, 200});
  // Moving the pivot to the middle makes the anchored position the centre, (100, 500) in pixels,
  // and the square turns about it.
  turned.SetPivot({0.5f, 0.5f});
  turned.SetAnchoredPosition({200, 1000});
  turned.SetLocalRotationZ(45);
  turned.gameObject().AddComponent<host::Image>().SetColor(Color(0, 1, 0));
  host_.Frames(1);
  Render();
  EXPECT_TRUE(Near(At(100, 500), {0, 255, 0}, 2));
  // This pixel is 44 left of and 44 below the centre. An upright square, 50 pixels to each side,
  // would cover it; the turned one ends where both distances add up to about 71.
  EXPECT_TRUE(Near(At(56, 456), {20, 23, 31}, 3)) << "the corner of the bounds stays empty";
  EXPECT_TRUE(Near(At(50, 50), {255, 0, 0}, 2)) << "the higher sort order lies on top though made first";
  EXPECT_TRUE(Near(At(150, 150), {0, 0, 255}, 2));
  EXPECT_TRUE(Near(At(250, 50), {137, 139, 143}, 3)) << "half of white over the background";
}

TEST_F(Frame, AMissingPictureDrawsALabelledTileAndTheSameFrameGivesTheSamePixels) {
  host::Canvas& canvas = MakeCanvas();
  MakeCamera({0, 1, -6}, {0, 0, 0});
  MakeBody({0, 1, 0}, Color(1, 1, 0));
  auto& icon = Widget("Icon", canvas.rectTransform(), {260, 560}, {200, 160}).gameObject().AddComponent<host::Image>();
  icon.SetSprite("UI/Icons/GrenadeEMP_x");
  host_.Frames(3);
  Render();
  EXPECT_EQ(renderer_->stats().widgets.placeholders, 1);
  const Rgb tile = At(140, 285);
  const Color want = WidgetRenderer::PlaceholderColor("UI/Icons/GrenadeEMP_x");
  EXPECT_TRUE(Near(tile, {int(want.r * 255 + 0.5f), int(want.g * 255 + 0.5f), int(want.b * 255 + 0.5f)}, 2));
  EXPECT_GT(InkIn(135, 315, 225, 325, tile, 60), 20) << "the label's letters";
  EXPECT_EQ(WidgetRenderer::PlaceholderLabel("UI/Icons/GrenadeEMP_x"), "Grenade EMP x");
  const auto first = pixels_;
  Render();
  EXPECT_EQ(first, pixels_);
}

TEST_F(Frame, AWorldSpaceBarIsDrawnThroughTheCameraWithItsFill) {
  host::Camera& camera = MakeCamera({0, 1, -6}, {0, 0, 0});
  host::RectTransform& root = host::RectTransform::Create("Bar canvas");
  root.gameObject().AddComponent<host::Canvas>().SetRenderMode(host::Canvas::RenderMode::WorldSpace);
  root.SetSizeDelta({2, 0.25f});  // world units: 2 wide, a quarter high
  root.gameObject().transform().SetPosition({0, 2, 0});
  host::RectTransform& fillRect = host::RectTransform::Create("Fill", &root);
  // Anchors at opposite corners with a zero size delta stretch the fill over its whole parent.
  fillRect.SetAnchors({0, 0}, {1, 1});
  fillRect.SetSizeDelta({0, 0});
  auto& fill = fillRect.gameObject().AddComponent<host::Image>();
  fill.SetColor(Color(1, 0, 0));
  fill.SetType(host::Image::Type::Filled);
  // The bar is 2 wide around x 0, so 30 % reaches from -1 to -0.4. The samples at -0.5 and -0.3
  // lie on either side of that edge.
  fill.SetFillAmount(0.3f);
  host_.Frames(1);
  Render();
  const Vec3 left = camera.WorldToScreenPoint({-0.9f, 2, 0}), mid = camera.WorldToScreenPoint({-0.5f, 2, 0});
  const Vec3 past = camera.WorldToScreenPoint({-0.3f, 2, 0}), right = camera.WorldToScreenPoint({0.9f, 2, 0});
  EXPECT_TRUE(Near(At(left.x, left.y), {255, 0, 0}, 2));
  EXPECT_TRUE(Near(At(mid.x, mid.y), {255, 0, 0}, 2));
  EXPECT_TRUE(Near(At(past.x, past.y), {26, 26, 26}, 3)) << "30% of the bar is filled, no more";
  EXPECT_TRUE(Near(At(right.x, right.y), {26, 26, 26}, 3));
}

TEST_F(Frame, PostProcessingDarkensTheCornersLiftsTheShadowsAndLeavesTheInterfaceAlone) {
  host::Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
  // A middle grey leaves room both ways, so darkening and lifting can each be seen.
  camera.backgroundColor = Color(0.5f, 0.5f, 0.5f, 1);
  auto& volume = camera.gameObject().AddComponent<host::PostProcessVolume>();
  // The profile is changed in place through this reference, and each Render has to pick up its
  // current values without a frame in between.
  auto& profile = volume.EnsureProfile();
  host::Canvas& canvas = MakeCanvas();
  Widget("Corner", canvas.rectTransform(), {0, 0}, {40, 40}).gameObject().AddComponent<host::Image>().SetColor(Color(0, 0, 1));
  host_.Frames(1);
  Render();
  EXPECT_TRUE(Near(At(5, 600), {128, 128, 128}, 2)) << "an empty profile changes nothing";
  profile.vignette = {true, 1.0f, Color::black()};
  Render();
  EXPECT_TRUE(Near(At(180, 320), {128, 128, 128}, 2)) << "the centre keeps its colour";
  // Taken at the upper left, because the blue widget covers the lower-left corner.
  EXPECT_LT(At(3, 636).r, 60) << "the corners darken";
  EXPECT_TRUE(Near(At(5, 5), {0, 0, 255}, 2)) << "the interface is drawn over the effects";
  profile.vignette.enabled = false;
  profile.colorGrading.enabled = true;
  // A factor of 1 leaves a channel as it is, so red alone may rise and green has to stay at 128.
  profile.colorGrading.lift = {1.5f, 1.0f, 1.0f, 0.0f};
  Render();
  const Rgb lifted = At(180, 320);
  EXPECT_GT(lifted.r, 170) << "a red lift raises the red of the greys";
  EXPECT_NEAR(lifted.g, 128, 2);
  // Colour grading is still switched on in the profile; the disabled volume alone must bring the
  // plain grey back.
  volume.SetEnabled(false);
  Render();
  EXPECT_TRUE(Near(At(180, 320), {128, 128, 128}, 2));
}

// Without a darkening lift the effects blend over the drawn scene; they must give the pixels the
// copy through the scene texture gives, for a scene of two colours and every mix of effects, in
// one pass with two-source blending and in the two passes of a context without it.
TEST_F(Frame, PostProcessingBlendedOverTheSceneMatchesTheCopyThroughItsTexture) {
  const auto drawScene = [](unsigned framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kSize.width, kSize.height);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kSize.width / 2, kSize.height);
    glClearColor(0.1f, 0.3f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  };
  struct Case {
    const char* name;
    float up[3], vignette[4], grain;
  };
  const Case cases[] = {
      {"red lift, black vignette, grain", {0.1f, 0, 0}, {0, 0, 0, 0.4f}, 0.105f},
      {"grey lift, red vignette", {0.3f, 0.3f, 0.3f}, {0.8f, 0.05f, 0.05f, 0.5f}, 0},
      {"grain alone", {0, 0, 0}, {0, 0, 0, 0}, 0.245f},
      {"tinted lift alone", {0.2f, 0.5f, 0}, {0, 0, 0, 0}, 0},
  };
  PostEffects onePass(true), twoPasses(false);
  EXPECT_TRUE(onePass.blendsInOnePass()) << "a desktop context blends with two sources";
  EXPECT_FALSE(twoPasses.blendsInOnePass());
  for (PostEffects* way : {&onePass, &twoPasses}) {
    for (const Case& c : cases) {
      PostEffects& post = *way;
      PostSettings s;
      std::copy(c.up, c.up + 3, s.liftUp);
      std::copy(c.vignette, c.vignette + 4, s.vignette);
      s.grain = c.grain;
      s.seed = 17;
      s.size = kSize;
      ASSERT_FALSE(s.NeedsSceneTexture()) << c.name;
      drawScene(context_.framebuffer());
      post.Overlay(context_.framebuffer(), s);
      const std::vector<std::uint8_t> blended = context_.ReadPixels();
      post.BeginScene(kSize, Color(0.5f, 0.5f, 0.5f, 1));
      GLint sceneTarget = 0;
      glGetIntegerv(GL_FRAMEBUFFER_BINDING, &sceneTarget);
      drawScene(static_cast<unsigned>(sceneTarget));
      post.Composite(context_.framebuffer(), s, s.size);
      const std::vector<std::uint8_t> copied = context_.ReadPixels();
      ASSERT_EQ(blended.size(), copied.size());
      int worst = 0;
      for (size_t i = 0; i < blended.size(); i += 4)
        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(blended[i + k] - copied[i + k]));
      EXPECT_LE(worst, 2) << c.name << (post.blendsInOnePass() ? " (one pass)" : " (two passes)");
    }
  }
  PostSettings darkening;
  darkening.liftDown[1] = 0.8f;
  EXPECT_TRUE(darkening.NeedsSceneTexture()) << "a darkening lift squares the colour: only the copy does it";
}

// At full strength the vignette follows its curve at every pixel, blended over the scene or
// copied through its texture.
TEST_F(Frame, TheVignetteFollowsItsCurveAtEveryPixel) {
  PostEffects post;
  PostSettings s;
  s.vignette[3] = 1;  // black at full strength
  s.size = kSize;
  const float grey = 0.8f;
  const auto expected = [&](int x, int y) {  // x, y from the bottom-left, at the pixel's centre
    const float px = (static_cast<float>(x) + 0.5f) / kSize.width * 2 - 1;
    const float py = (static_cast<float>(y) + 0.5f) / kSize.height * 2 - 1;
    const float t = std::clamp((std::sqrt(px * px + py * py) - 0.45f) / 0.95f, 0.0f, 1.0f);
    return grey * (1 - t * t * (3 - 2 * t)) * 255;
  };
  for (bool copied : {false, true}) {
    unsigned target = context_.framebuffer();
    if (copied) {
      post.BeginScene(kSize, Color(grey, grey, grey, 1));
      GLint scene = 0;
      glGetIntegerv(GL_FRAMEBUFFER_BINDING, &scene);
      target = static_cast<unsigned>(scene);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glClearColor(grey, grey, grey, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (copied) post.Composite(context_.framebuffer(), s, s.size);
    else post.Overlay(context_.framebuffer(), s);
    pixels_ = context_.ReadPixels();
    float worst = 0;
    for (int y = 0; y < kSize.height; ++y)
      for (int x = 0; x < kSize.width; ++x)
        worst = std::max(worst, std::fabs(static_cast<float>(At(static_cast<float>(x), static_cast<float>(y)).r) -
                                          expected(x, y)));
    EXPECT_LE(worst, 1.5f) << (copied ? "copied" : "blended");
    EXPECT_LT(At(0, 0).r, 8) << "the corners go black";
    EXPECT_NEAR(At(180, 320).r, 204, 1) << "the middle keeps its colour";
  }
}

}  // namespace
}  // namespace vexa::frontend

namespace vexa::frontend {
namespace {

// The glitch of a picture with the distortion material: at rest it stays in place with a thin colour
// split at its sides; a jump frame tears it into bands shifted sideways; the vertical offset lifts it.
TEST_F(Frame, TheDistortionMaterialSplitsTearsAndLiftsThePicture) {
  host::Canvas& canvas = MakeCanvas();
  // 400 x 300 canvas units: 200 x 150 pixels from (40, 200).
  auto& plate = Widget("Plate", canvas.rectTransform(), {80, 400}, {400, 300}).gameObject().AddComponent<host::Image>();
  plate.SetColor(Color(0, 1, 0));
  auto material = host::Material::Create("UI/Distortion");
  material->SetFloat("_OffsetPosY", 0.0f);
  material->SetFloat("_OffsetColor", 0.05f);
  material->SetFloat("_OffsetDistortion", 480.0f);
  material->SetFloat("_Intensity", 0.64f);
  material->SetFloat("_OffsetNoiseX", 0.6f);
  material->SetFloat("_OffsetNoiseY", 0.3f);
  plate.SetMaterial(material);
  // Where a row's green starts, from the left.
  auto leftEdge = [&](float y) {
    for (float x = 0; x < kSize.width; ++x)
      if (At(x, y).g > 200 && At(x, y).r < 100) return static_cast<int>(x);
    return -1;
  };
  host_.Frames(1);
  Render();
  const Rgb bg{20, 23, 31};
  EXPECT_TRUE(Near(At(140, 275), {0, 255, 0}, 2)) << "at rest the picture stays where it is";
  // A split of 0.05 x 0.64 of 200 pixels: about six pixels of red to the left, cyan to the right.
  const Rgb left = At(37, 275), right = At(243, 275);
  EXPECT_GT(left.r, left.g + 40);
  EXPECT_GT(right.b, right.r + 40);
  EXPECT_TRUE(Near(At(30, 275), bg, 3));
  for (float y : {205.0f, 250.0f, 300.0f, 345.0f}) EXPECT_EQ(leftEdge(y), 40) << "no tearing at rest, row " << y;

  material->SetFloat("_OffsetDistortion", 20.0f);  // a jump: 24 bands
  Render();
  std::set<int> edges;
  for (float y = 202; y < 348; y += 6.25f) edges.insert(leftEdge(y));
  EXPECT_GE(edges.size(), 6u) << "the bands jump each their own way";
  for (int e : edges) EXPECT_LE(std::abs(e - 40), 10) << "by at most an eighth of 0.6 x 0.64 of the width";

  material->SetFloat("_OffsetDistortion", 480.0f);
  material->SetFloat("_OffsetPosY", 0.2f);
  Render();
  // Lifted by 0.2 x 0.64 of half its height: about ten pixels.
  EXPECT_TRUE(Near(At(140, 355), {0, 255, 0}, 2));
  EXPECT_TRUE(Near(At(140, 205), bg, 3));
}

}  // namespace
}  // namespace vexa::frontend
