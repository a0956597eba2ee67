/*
 * Covers the services around the game loop: random numbers, files and resources, application
 * folders and logging, frame time, input and posted callbacks. The file tests work on real files
 * in a new folder under /tmp and remove it afterwards. Tests that need a running loop step a
 * TestHost by hand, because queued input and posted callbacks take effect on the next frame. The
 * device identifier test builds engines directly instead, one after another, so that they share a
 * folder on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "host/behaviour.h"
#include "host/files.h"
#include "host/game_object.h"
#include "host/random.h"
#include "host/resources.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

namespace fs = std::filesystem;

TEST(RandomTest, MatchesThePublishedPcg32Sequence) {
  // Reference output of PCG32 seeded with state 42, stream 54: the generator must never change,
  // or every recorded seed (tests, replays, balance reports) would play differently.
  Random r(42, 54);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  // Each call moves the generator on, so one extra draw during construction would shift the
  // sequence and fail here.
  for (uint32_t e : expected) EXPECT_EQ(r.NextUInt(), e);
}

TEST(RandomTest, BoundsRules) {
  Random r(7);
  struct Case {
    int lo, hi;
  };
  // The widest case has 10 values, so 2000 draws miss one with negligible probability, and the
  // fixed seed makes the outcome the same on each run.
  for (Case c : {Case{0, 1}, Case{3, 6}, Case{-5, 5}, Case{0, 2}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi) << "the upper bound is excluded";
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo) << "every value in range appears";
  }
  EXPECT_EQ(r.Range(4, 4), 4) << "an empty range answers its lower bound";
  EXPECT_EQ(r.Range(9, 2), 9);
  // The span of 2^32 - 1 does not fit in an int, so the width must not be computed in signed
  // 32-bit arithmetic.
  EXPECT_EQ(r.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);

  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 200000; ++i) {
    // Unlike the integer version, the float version may return its upper bound.
    float v = r.Range(0.25f, 0.75f);
    ASSERT_GE(v, 0.25f);
    ASSERT_LE(v, 0.75f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // With 200000 draws over a width of 0.5, values lie about 2.5e-6 apart on average, so coming
  // within 1e-4 of both ends is expected.
  EXPECT_LT(lo, 0.2501f);
  EXPECT_GT(hi, 0.7499f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  for (int i = 0; i < 1000; ++i) ASSERT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
}

TEST(RandomTest, SameSeedSameNumbersAndForksDiffer) {
  Random a(123), b(123);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  // Both forks are taken from the same parent in turn, and the second must not repeat the first.
  Random fa = a.Fork(), fb = a.Fork();
  int same = 0;
  for (int i = 0; i < 100; ++i) same += fa.NextUInt() == fb.NextUInt();
  // Two unrelated streams agree on a 32-bit draw about once in four billion, so even a single
  // match would be unusual.
  EXPECT_LT(same, 3);
}

// Gives each test its own empty folder and deletes it with its contents afterwards, so a test may
// count the entries to find leftovers.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char pattern[] = "/tmp/vexa-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FilesTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  fs::path file = dir / "profile.vexa";
  ASSERT_TRUE(WriteFileAtomic(file, std::string(10000, 'a')));
  ASSERT_TRUE(WriteFileAtomic(file, "short"));
  EXPECT_EQ(ReadFile(file), "short") << "no tail of the longer old content survives";
  // The length is given because the text contains a zero byte, where the constructor would
  // otherwise stop. The content must survive as raw bytes.
  std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(WriteFileAtomic(file, binary));
  EXPECT_EQ(ReadFile(file), binary);
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir)) entries += e.exists();
  // A temporary file left next to the target would make this 2.
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, FailedAtomicWriteReportsAndKeepsTheOldFile) {
  fs::path file = dir / "keep.txt";
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(dir / "missing-folder" / "x.txt", "new", &error));
  // The message has to name the path that failed, so a caller can report it.
  EXPECT_NE(error.find("missing-folder"), std::string::npos);
  // A target that is a folder cannot be replaced: the temporary must not be left behind.
  fs::create_directory(dir / "folder");
  // The file inside keeps the folder from being empty, so it cannot simply be swapped for the new
  // file.
  std::ofstream(dir / "folder" / "inside") << "x";
  EXPECT_FALSE(WriteFileAtomic(dir / "folder", "new", &error));
  EXPECT_EQ(ReadFile(file), "old");
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir)) entries += e.exists();
  // These are keep.txt and the folder; a third entry would be the temporary of the failed write.
  EXPECT_EQ(entries, 2);
  // A missing file is told apart from an empty one by an absent value.
  EXPECT_EQ(ReadFile(dir / "nothing"), std::nullopt);
}

TEST_F(FilesTest, ResourcesReadByPathAndRefuseEscapes) {
  fs::create_directories(dir / "data" / "GameData");
  std::ofstream(dir / "data" / "GameData" / "GameData.json") << "{\"GameData\":{}}";
  std::ofstream(dir / "data" / "GameData" / "HintsData.txt") << "hints";
  // This file really exists just above the root. Without it the escaping paths would come back
  // absent anyway and prove nothing.
  std::ofstream(dir / "secret.json") << "outside";
  Resources res(dir / "data");
  // Callers leave out the extension: this name finds a .json file and the next one a .txt file.
  EXPECT_EQ(res.Text("GameData/GameData"), "{\"GameData\":{}}");
  EXPECT_EQ(res.Text("GameData/HintsData"), "hints");
  EXPECT_EQ(res.Text("GameData/Missing"), std::nullopt);
  // Forward slashes and backslashes are both tried, since a path refused in one form must not get
  // through in the other.
  for (const char* bad : {"../secret", "GameData/../../secret", "/etc/passwd", "\\secret", "GameData\\..\\..\\secret",
                          ""}) {
    EXPECT_EQ(res.Text(bad), std::nullopt) << bad;
    EXPECT_FALSE(res.Sprite(bad)) << bad;
  }
  // Two dots inside a name are allowed; it is a whole path part of two dots that climbs.
  EXPECT_TRUE(Resources::IsSafePath("Menu/Icons/Perks/a..b"));
}

TEST_F(FilesTest, MediaHandlesAreAbsentUnlessPresentOrRegistered) {
  fs::create_directories(dir / "SFX");
  // A 0.5 s mono 16-bit WAV at 8000 Hz.
  std::string wav = "RIFF";
  auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto le16 = [&](uint16_t v) { wav += static_cast<char>(v & 0xFF); wav += static_cast<char>(v >> 8); };
  le32(36 + 8000);
  wav += "WAVEfmt ";
  // The byte rate is 8000 * 2 = 16000, so the 8000 data bytes give 0.5 s.
  le32(16); le16(1); le16(1); le32(8000); le32(16000); le16(2); le16(16);
  wav += "data";
  le32(8000);
  wav += std::string(8000, '\0');
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // resources read it.
  std::ofstream(dir / "SFX" / "line.wav", std::ios::binary) << wav;
  std::ofstream(dir / "SFX" / "broken.wav", std::ios::binary) << "RIFFnonsense";
  std::ofstream(dir / "icon.png") << "png";
  Resources res(dir);
  ClipHandle clip = res.Clip("SFX/line");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip.length, 0.5f);
  EXPECT_EQ(clip.frequency, 8000);
  EXPECT_FALSE(res.Clip("SFX/broken"));
  EXPECT_FALSE(res.Clip("SFX/none"));
  EXPECT_TRUE(res.Sprite("icon"));
  EXPECT_FALSE(res.Sprite("nope"));
  // No such file exists; registering the length is enough for the handle to be present.
  res.RegisterClip("SFX/Speech/hello", 2.0f);
  EXPECT_FLOAT_EQ(res.Clip("SFX/Speech/hello").length, 2.0f);
}

TEST(ApplicationTest, DeviceIdentifierIsCreatedOnceAndKept) {
  char pattern[] = "/tmp/vexa-app-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path dir = pattern;
  std::string first;
  {
    // Each engine lives in its own block and is gone before the next one is built, so the second
    // can match the first only through what was kept on disk.
    EngineConfig config;
    config.persistentDir = dir / "nested" / "vexa";
    config.logToStderr = false;
    Engine engine(config);
    EXPECT_TRUE(fs::is_directory(engine.application().persistentDataPath())) << "created on demand";
    first = engine.application().deviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
  }
  {
    EngineConfig config;
    config.persistentDir = dir / "nested" / "vexa";
    config.logToStderr = false;
    Engine engine(config);
    EXPECT_EQ(engine.application().deviceUniqueIdentifier(), first);
  }
  // A damaged file is replaced, not trusted.
  std::ofstream(dir / "nested" / "vexa" / "device_id") << "not an id; rm -rf /";
  {
    EngineConfig config;
    config.persistentDir = dir / "nested" / "vexa";
    config.logToStderr = false;
    Engine engine(config);
    std::string id = engine.application().deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // The damaged file has replaced the stored identifier, so the old one cannot come back and a
    // new one is made.
    EXPECT_NE(id, first);
  }
  fs::remove_all(dir);
}

TEST(ApplicationTest, DefaultDataFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied before the environment changes, because the pointer from getenv may not stay valid
  // after setenv.
  std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(Application::DefaultPersistentDir(), fs::path("/tmp/xdg-test/vexa"));
  unsetenv("XDG_DATA_HOME");
  // Needs HOME to be set where the tests run, since a path cannot be built from a null pointer.
  EXPECT_EQ(Application::DefaultPersistentDir(), fs::path(std::getenv("HOME")) / ".local/share/vexa");
  // If the variable was absent at the start, the unset above has already restored that state.
  if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(ApplicationTest, LogSwitchSilencesInfoOnlyAndUrlsAreLoggedHeadless) {
  TestHost host;
  host.log().SetEnabled(false);
  host.log().Info("hidden");
  LogWarning("still here");
  LogError("and this");
  EXPECT_FALSE(host.Logged("hidden"));
  EXPECT_TRUE(host.Logged("still here", LogLevel::Warning));
  EXPECT_TRUE(host.Logged("and this", LogLevel::Error));
  // The opened address is logged as information, so the log has to be switched on again before it
  // can be seen.
  host.log().SetEnabled(true);
  host.application().OpenURL("https://example.org/vexa");
  EXPECT_TRUE(host.Logged("OpenURL: https://example.org/vexa", LogLevel::Info));
}

TEST(TimeTest, FrameTimesScaleAndBadFrameTimesAreRefused) {
  TestHost host;
  host.time().SetTimeScale(0.5f);
  host.Step(0.1f);
  EXPECT_FLOAT_EQ(host.time().deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(host.time().unscaledDeltaTime(), 0.1f);
  // A frame time that is not a number counts as zero, and so does a negative one. Both frames
  // still count, which is why four steps give a frame count of 4.
  host.Step(std::nanf(""));
  EXPECT_EQ(host.time().deltaTime(), 0.0f);
  host.Step(-1.0f);
  EXPECT_EQ(host.time().unscaledDeltaTime(), 0.0f);
  host.Step(10.0f);
  EXPECT_FLOAT_EQ(host.time().unscaledDeltaTime(), host.time().maximumDeltaTime());
  EXPECT_EQ(host.time().frameCount(), 4);
  // The four frames add 0.1, 0, 0 and the maximum of one third that the 10 s step is cut to.
  EXPECT_NEAR(host.time().unscaledTime(), 0.1 + 1.0 / 3.0, 1e-6);
  host.time().SetTimeScale(-2.0f);
  // A negative scale becomes 0, which stops scaled time instead of running it backwards.
  EXPECT_EQ(host.time().timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(host.time().fixedDeltaTime(), 0.02f);
}

TEST(InputTest, TapShowsDownThenUpOnSuccessiveFrames) {
  TestHost host;
  host.input().Tap({100, 200});
  // The tap was only queued; its press arrives in this frame and its release is held back to the
  // next, so game code polling once a frame sees both.
  host.Frames(1);
  EXPECT_TRUE(host.input().GetMouseButtonDown());
  EXPECT_TRUE(host.input().GetMouseButton());
  ASSERT_EQ(host.input().touchCount(), 1);
  EXPECT_EQ(host.input().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(host.input().mousePosition(), (Vec2{100, 200}));
  host.Frames(1);
  EXPECT_FALSE(host.input().GetMouseButtonDown());
  EXPECT_TRUE(host.input().GetMouseButtonUp());
  // The touch is still listed in the frame where it ends, and is gone one frame later.
  EXPECT_EQ(host.input().GetTouch(0).phase, TouchPhase::Ended);
  host.Frames(1);
  EXPECT_FALSE(host.input().GetMouseButtonUp());
  EXPECT_EQ(host.input().touchCount(), 0);
}

TEST(InputTest, DragReportsMovedAndStationaryPhases) {
  TestHost host;
  host.input().Press({10, 10});
  host.Frames(1);
  host.input().MoveTo({30, 10});
  host.Frames(1);
  EXPECT_EQ(host.input().GetTouch(0).phase, TouchPhase::Moved);
  // The movement is measured from the previous frame: 30 - 10 = 20. A frame without movement
  // reports the touch as stationary, not as ended.
  EXPECT_EQ(host.input().GetTouch(0).deltaPosition, (Vec2{20, 0}));
  host.Frames(1);
  EXPECT_EQ(host.input().GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(host.input().GetMouseButton());
}

TEST(EngineTest, PostedCallbacksRunNextFrameAndOnlyWhileTheirOwnerLives) {
  TestHost host;
  struct Listener : Behaviour {};
  Listener& l = GameObject::Create("listener").AddComponent<Listener>();
  int plain = 0, owned = 0, polls = 0;
  host.Post([&] { ++plain; });
  host.Post(l, [&] { ++owned; });
  int poller = host.AddFramePoller([&] { ++polls; });
  EXPECT_EQ(plain, 0);
  host.Frames(1);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(owned, 1);
  // Queued while the owner is alive, but the owner is destroyed before the frame that would run
  // it, so the callback is dropped and its captures are not touched.
  host.Post(l, [&] { ++owned; });
  GameObject::Destroy(l.gameObject());
  host.Frames(1);
  EXPECT_EQ(owned, 1) << "the listener died with its scene";
  host.RemoveFramePoller(poller);
  host.Frames(1);
  // The poller ran in the two frames before it was removed and not in the third.
  EXPECT_EQ(polls, 2);
}

}  // namespace
}  // namespace vexa::host
