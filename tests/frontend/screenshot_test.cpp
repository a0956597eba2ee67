// A screenshot steps the engine to the asked frame at 1/60 s, draws that frame alone and writes
// it; a game that ends first, a bad size or an unwritable file is an error, never a stale picture.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/png_writer.h"
#include "frontend/screenshot.h"
#include "host/behaviour.h"
#include "host/canvas.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/test_host.h"

namespace vexa::frontend {
namespace {

namespace fs = std::filesystem;

// Turns its image green from frame 30 on, so the picture tells which frame was drawn.
class Marker : public host::Behaviour {
 public:
  void Update() override {
    if (host::Engine::Current().time().frameCount() >= 30) gameObject().GetComponent<host::Image>()->SetColor(host::Color::green());
  }
};

// A full-screen red panel that the marker turns green, in the current engine.
void BuildPanel() {
  host::RectTransform& root = host::RectTransform::Create("Canvas");
  root.gameObject().AddComponent<host::Canvas>();
  host::RectTransform& full = host::RectTransform::Create("Panel", &root);
  full.SetAnchors({0, 0}, {1, 1});
  full.SetSizeDelta({0, 0});
  full.gameObject().AddComponent<host::Image>().SetColor(host::Color::red());
  full.gameObject().AddComponent<Marker>();
}

class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() : dir_(fs::temp_directory_path() / ("vexa-shot-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
  }
  ~ScreenshotTest() override { fs::remove_all(dir_); }
  std::array<int, 3> CentreOf(const fs::path& file, int& w, int& h) {
    int n = 0;
    unsigned char* p = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!p) return {-1, -1, -1};
    const size_t i = (static_cast<size_t>(h / 2) * w + w / 2) * 4;
    std::array<int, 3> rgb{p[i], p[i + 1], p[i + 2]};
    stbi_image_free(p);
    return rgb;
  }
  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(ScreenshotTest, DrawsTheAskedFrameAtTheAskedSize) {
  for (int frame : {29, 30}) {
    const fs::path file = dir_ / ("f" + std::to_string(frame) + ".png");
    host::TestHost host;  // a fresh engine for each picture
    BuildPanel();
    Screenshot shot(host, {file.string(), frame, {90, 160}});
    ASSERT_EQ(shot.Run({}, {}, out_, err_), 0) << err_.str();
    EXPECT_EQ(host.time().frameCount(), frame);
    int w = 0, h = 0;
    const auto centre = CentreOf(file, w, h);
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    EXPECT_EQ(centre, (frame < 30 ? std::array<int, 3>{255, 0, 0} : std::array<int, 3>{0, 255, 0}));
  }
}

TEST_F(ScreenshotTest, AGameThatEndsEarlyOrAnUnwritableFileIsAnErrorAndWritesNothing) {
  host::TestHost host;
  BuildPanel();
  const fs::path file = dir_ / "missing-folder" / "shot.png";
  {
    Screenshot shot(host, {file.string(), 3, {64, 64}});
    EXPECT_EQ(shot.Run({}, {}, out_, err_), 1);
    EXPECT_NE(err_.str().find("cannot write"), std::string::npos) << err_.str();
  }
  const fs::path early = dir_ / "early.png";
  Screenshot shot(host, {early.string(), 100, {64, 64}});
  int frames = 0;
  EXPECT_EQ(shot.Run([&] { return ++frames > 5; }, {}, out_, err_), 1);
  EXPECT_FALSE(fs::exists(early));
  EXPECT_FALSE(ParsePixelSize("720x"));
  EXPECT_FALSE(ParsePixelSize("8x8"));
  EXPECT_FALSE(ParsePixelSize("720 x 1280"));
  EXPECT_EQ(ParsePixelSize("720x1280"), (PixelSize{720, 1280}));
}

// A data folder with one picture, a 12-pixel square with a 4-pixel red rim round a green middle,
// listed in the manifest as nine-sliced at its rim.
class PictureTest : public ScreenshotTest {
 protected:
  PictureTest() {
    fs::create_directories(dir_ / "data" / "Faces");
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool rim = x < 4 || y < 4 || x >= 8 || y >= 8;
        rgba.insert(rgba.end(), {std::uint8_t(rim ? 255 : 0), std::uint8_t(rim ? 0 : 255), 0, 255});
      }
    std::string error;
    EXPECT_TRUE(WritePng(dir_ / "data" / "Faces" / "Button.png", 12, 12, rgba, &error)) << error;
    std::ofstream(dir_ / "data" / "pictures.json") << R"({"format": 1, "pictures": {"Faces/Button": {"slice": 4}}})";
  }
  // A full-screen image of `sprite`, with a small one of `other` in a corner when given.
  static void Build(const std::string& sprite, const std::string& other = {}) {
    host::RectTransform& root = host::RectTransform::Create("Canvas");
    // One canvas unit a pixel, so the rim's four texture pixels cover four screen pixels.
    root.gameObject().AddComponent<host::Canvas>().SetReferenceResolution({90, 160});
    host::RectTransform& full = host::RectTransform::Create("Panel", &root);
    full.SetAnchors({0, 0}, {1, 1});
    full.SetSizeDelta({0, 0});
    full.gameObject().AddComponent<host::Image>().SetSprite(sprite);
    if (other.empty()) return;
    host::RectTransform& corner = host::RectTransform::Create("Corner", &root);
    corner.SetAnchors({0, 0}, {0, 0});
    corner.SetSizeDelta({20, 20});
    corner.gameObject().AddComponent<host::Image>().SetSprite(other);
  }
  std::array<int, 3> PixelOf(const fs::path& file, int x, int y) {
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!p) return {-1, -1, -1};
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    std::array<int, 3> rgb{p[i], p[i + 1], p[i + 2]};
    stbi_image_free(p);
    return rgb;
  }
};

TEST_F(PictureTest, StrictAssetsRefuseAHandleWithoutAPictureAndNameIt) {
  for (bool strict : {false, true}) {
    const fs::path file = dir_ / (strict ? "strict.png" : "loose.png");
    host::TestHost host({.dataDir = dir_ / "data"});
    Build("Faces/Button", "Faces/Gone");
    Screenshot shot(host, {file.string(), 2, {90, 160}, strict});
    err_.str("");
    EXPECT_EQ(shot.Run({}, {}, out_, err_), strict ? 1 : 0);
    EXPECT_EQ(fs::exists(file), !strict);
    if (strict) {
      EXPECT_NE(err_.str().find("no picture for the sprite handle Faces/Gone"), std::string::npos) << err_.str();
      EXPECT_EQ(err_.str().find("Faces/Button"), std::string::npos) << err_.str();
    }
  }
  // Every handle drawn has its picture: the strict run writes the picture.
  host::TestHost host({.dataDir = dir_ / "data"});
  Build("Faces/Button");
  Screenshot shot(host, {(dir_ / "ok.png").string(), 2, {90, 160}, true});
  EXPECT_EQ(shot.Run({}, {}, out_, err_), 0) << err_.str();
}

TEST_F(PictureTest, ANineSlicedPictureKeepsItsRimWhenStretched) {
  const fs::path file = dir_ / "sliced.png";
  host::TestHost host({.dataDir = dir_ / "data"});
  Build("Faces/Button");
  Screenshot shot(host, {file.string(), 2, {90, 160}, true});
  ASSERT_EQ(shot.Run({}, {}, out_, err_), 0) << err_.str();
  // Stretched whole, the rim would be 30 pixels wide at the sides and 53 at top and bottom; sliced it
  // stays 4 (one canvas unit a pixel).
  EXPECT_EQ(PixelOf(file, 1, 80), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(PixelOf(file, 20, 80), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(PixelOf(file, 45, 158), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(PixelOf(file, 45, 40), (std::array<int, 3>{0, 255, 0}));
}

}  // namespace
}  // namespace vexa::frontend
