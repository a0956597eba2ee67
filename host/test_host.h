// An engine for tests of every layer: a manual UTC clock, a fresh temporary persistent folder
// (removed at the end), captured log lines, callback exceptions that fail the test where they
// happen, helpers that step whole frames at a fixed 1/60 s, and a pointer driver that touches
// screen points, widgets and world points (through the main camera) like a finger would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine.h"
#include "host/vec2.h"
#include "host/vec3.h"

namespace vexa::host {

struct LogLine {
  LogLevel level;
  std::string text;
};

struct TestHostOptions {
  std::filesystem::path dataDir = VEXA_SOURCE_DATA_DIR;
  uint64_t seed = 1;
  int64_t startUnixSeconds = 1700000000;
  int systemMemoryMB = 4096;
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool catchExceptions = false;
  bool echoLog = false;  // also print log lines to stderr
};

class TestHost : public Engine {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit TestHost(TestHostOptions options = {});
  ~TestHost() override;

  void Frames(int count, float dt = kFrame);
  // Steps whole frames of `dt` until at least `seconds` of real time have passed.
  void Seconds(double seconds, float dt = kFrame);

  // The pointer driver. Each call injects through input() (so the widget events and the game's
  // touch input both see it) and steps the frames it needs: Press, MoveTo and Release one frame
  // each, Tap two (down, then up), Drag a press, `moves` frames of movement and a release.
  // Positions are pixels, origin bottom-left.
  void Press(Vec2 screen, int fingerId = Input::kMouseFinger);
  void MoveTo(Vec2 screen, int fingerId = Input::kMouseFinger);
  void Release(int fingerId = Input::kMouseFinger);
  void Tap(Vec2 screen, int fingerId = Input::kMouseFinger);
  void Drag(Vec2 from, Vec2 to, int moves = 10, int fingerId = Input::kMouseFinger);
  // The same at a world point, seen through the main camera. No main camera, or a point behind
  // it, throws std::logic_error.
  Vec2 ScreenPointOf(Vec3 world) const;
  void PressWorld(Vec3 world, int fingerId = Input::kMouseFinger) { Press(ScreenPointOf(world), fingerId); }
  void MoveToWorld(Vec3 world, int fingerId = Input::kMouseFinger) { MoveTo(ScreenPointOf(world), fingerId); }
  void TapWorld(Vec3 world, int fingerId = Input::kMouseFinger) { Tap(ScreenPointOf(world), fingerId); }
  void DragWorld(Vec3 from, Vec3 to, int moves = 10, int fingerId = Input::kMouseFinger);
  // At the centre of a widget's rectangle on screen (a RectTransform; any type with screenRect()).
  template <class Widget>
    requires requires(const Widget& w) { w.screenRect().center(); }
  void TapWidget(const Widget& widget, int fingerId = Input::kMouseFinger) {
    Vec2 centre = widget.screenRect().center();
    Tap(centre, fingerId);
  }

  // What the objects of a tree were told to play: the triggers fired on its animators (in order,
  // animator by animator in hierarchy order) and its clip events ("LegOnTheGround(1)").
  static std::vector<std::string> TriggersFired(const GameObject& root);
  static std::vector<std::string> AnimationEvents(const GameObject& root);
  // How often the particle effects of a tree were played (summed), and for each effect that has
  // played, in hierarchy order, where it last played.
  static int ParticlePlays(const GameObject& root);
  static std::vector<Vec3> ParticlePlayPositions(const GameObject& root);

  ManualUtcClock& manualClock() { return *manualClock_; }
  const std::vector<LogLine>& logLines() const { return *lines_; }
  // True when some captured line of that level contains `fragment`.
  bool Logged(std::string_view fragment, LogLevel level) const;
  bool Logged(std::string_view fragment) const;
  void ClearLog() { lines_->clear(); }
  const std::filesystem::path& tempDir() const { return tempDir_; }

 private:
  static EngineConfig MakeConfig(const TestHostOptions& options, std::shared_ptr<ManualUtcClock> clock,
                                 const std::filesystem::path& dir);
  TestHost(TestHostOptions options, std::shared_ptr<ManualUtcClock> clock, std::filesystem::path dir);

  std::shared_ptr<ManualUtcClock> manualClock_;
  std::filesystem::path tempDir_;
  std::shared_ptr<std::vector<LogLine>> lines_;
};

}  // namespace vexa::host
