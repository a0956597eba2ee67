/*
 * Builds an engine whose clock, storage and log a test controls, then drives it frame by frame.
 * The clock and temporary folder are made first, because the Engine base needs both in its config.
 * Pointer calls pass input to the engine and step a frame so that it reacts; taps and drags are
 * built from those calls, and world points are first projected through the main camera.
 */
#include "host/test_host.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "host/animator.h"
#include "host/camera.h"
#include "host/game_object.h"
#include "host/particle_effect.h"

namespace vexa::host {

namespace {

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexa-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, hence the mutable buffer. If it fails, the process id keeps
  // processes apart and the counter keeps hosts within one process apart: vexa-test-4242-0, then
  // vexa-test-4242-1.
  if (::mkdtemp(pattern.data()) == nullptr) {
    static std::atomic<int> n{0};
    auto fallback = std::filesystem::temp_directory_path() /
                    ("vexa-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(fallback);
    return fallback;
  }
  return pattern;
}

}  // namespace

EngineConfig TestHost::MakeConfig(const TestHostOptions& options, std::shared_ptr<ManualUtcClock> clock,
                                  const std::filesystem::path& dir) {
  EngineConfig config;
  config.dataDir = options.dataDir;
  config.persistentDir = dir / "data";
  config.seed = options.seed;
  config.clock = std::move(clock);
  config.systemMemoryMB = options.systemMemoryMB;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.logToStderr = false;
  config.catchExceptions = options.catchExceptions;
  return config;
}

TestHost::TestHost(TestHostOptions options)
    : TestHost(options, std::make_shared<ManualUtcClock>(static_cast<double>(options.startUnixSeconds)), MakeTempDir()) {}

// The base is built before any member, so MakeConfig copies the clock and folder for Engine first,
// and only then are they moved into the members.
TestHost::TestHost(TestHostOptions options, std::shared_ptr<ManualUtcClock> clock, std::filesystem::path dir)
    : Engine(MakeConfig(options, clock, dir)),
      manualClock_(std::move(clock)),
      tempDir_(std::move(dir)),
      lines_(std::make_shared<std::vector<LogLine>>()) {
  bool echo = options.echoLog;
  // The sink shares ownership of the buffer because the Engine base outlives TestHost's members
  // and could still log while it is being destroyed.
  log().SetSink([lines = lines_, echo](LogLevel level, std::string_view text) {
    lines->push_back({level, std::string(text)});
    if (echo) std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
  });
}

TestHost::~TestHost() {
  // Objects' OnDestroy may still write into the persistent folder: shut down before removing it.
  Shutdown();
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(tempDir_, ec);
}

void TestHost::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) Step(dt);
}

void TestHost::Seconds(double seconds, float dt) {
  double elapsed = 0.0;
  // The tolerance keeps rounding in the sum from adding a frame. A part frame counts as a whole
  // one: 0.05 s at 0.02 s per frame takes three steps. `dt` must be positive or the loop never
  // ends.
  while (elapsed + 1e-9 < seconds) {
    Step(dt);
    elapsed += dt;
  }
}

void TestHost::Press(Vec2 screen, int fingerId) {
  input().Press(screen, fingerId);
  Step(kFrame);
}

void TestHost::MoveTo(Vec2 screen, int fingerId) {
  input().MoveTo(screen, fingerId);
  Step(kFrame);
}

void TestHost::Release(int fingerId) {
  input().Release(fingerId);
  Step(kFrame);
}

void TestHost::Tap(Vec2 screen, int fingerId) {
  Press(screen, fingerId);
  Release(fingerId);
}

void TestHost::Drag(Vec2 from, Vec2 to, int moves, int fingerId) {
  Press(from, fingerId);
  // With 4 moves from x = 0 to x = 100 the finger visits 25, 50, 75 and 100, so the last move
  // lands on `to`. With 0 moves it is released at `from`.
  for (int i = 1; i <= moves; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), fingerId);
  Release(fingerId);
}

Vec2 TestHost::ScreenPointOf(Vec3 world) const {
  Camera* camera = Camera::main();
  if (!camera) throw std::logic_error("TestHost: no main camera (an active, enabled Camera tagged \"MainCamera\")");
  Vec3 screen = camera->WorldToScreenPoint(world);
  // Points between the camera and its near plane are refused too.
  if (screen.z <= camera->nearClipPlane) throw std::logic_error("TestHost: the world point is not in front of the main camera");
  return {screen.x, screen.y};
}

void TestHost::DragWorld(Vec3 from, Vec3 to, int moves, int fingerId) {
  // Both ends are projected before the press, so a camera that moves during the drag does not
  // shift the path.
  Drag(ScreenPointOf(from), ScreenPointOf(to), moves, fingerId);
}

std::vector<std::string> TestHost::TriggersFired(const GameObject& root) {
  std::vector<std::string> out;
  for (const Animator* a : root.GetComponentsInChildren<Animator>(true)) {
    out.insert(out.end(), a->triggerLog().begin(), a->triggerLog().end());
  }
  return out;
}

std::vector<std::string> TestHost::AnimationEvents(const GameObject& root) {
  std::vector<std::string> out;
  for (const Animator* a : root.GetComponentsInChildren<Animator>(true)) {
    out.insert(out.end(), a->eventLog().begin(), a->eventLog().end());
  }
  return out;
}

int TestHost::ParticlePlays(const GameObject& root) {
  int plays = 0;
  for (const ParticleEffect* p : root.GetComponentsInChildren<ParticleEffect>(true)) plays += p->playCount();
  return plays;
}

std::vector<Vec3> TestHost::ParticlePlayPositions(const GameObject& root) {
  std::vector<Vec3> out;
  for (const ParticleEffect* p : root.GetComponentsInChildren<ParticleEffect>(true)) {
    // An effect played three times adds 3 to ParticlePlays but gives one position here.
    if (p->playCount() > 0) out.push_back(p->lastPlayPosition());
  }
  return out;
}

bool TestHost::Logged(std::string_view fragment, LogLevel level) const {
  for (const auto& l : *lines_) {
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

bool TestHost::Logged(std::string_view fragment) const {
  for (const auto& l : *lines_) {
    if (l.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace vexa::host
