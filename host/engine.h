// The host's one entry point: owns the objects, scenes, clocks, randomness, routines, tweens and
// platform services of one process (tests make one per test) and runs one frame per Step(dt) in a
// fixed, documented order. Constructing an engine makes it the current one; destroying it shuts
// down: every object, persistent ones included, is disabled and destroyed so OnDestroy runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "host/application.h"
#include "host/display.h"
#include "host/input.h"
#include "host/log.h"
#include "host/random.h"
#include "host/resources.h"
#include "host/routine_scheduler.h"
#include "host/scene_manager.h"
#include "host/time.h"
#include "host/tween_manager.h"
#include "host/utc_clock.h"
#include "host/world.h"

#ifndef VEXA_SOURCE_DATA_DIR
#define VEXA_SOURCE_DATA_DIR "data"
#endif

namespace vexa::host {

class Behaviour;

struct EngineConfig {
  std::filesystem::path dataDir = VEXA_SOURCE_DATA_DIR;  // resource path "A/B" -> dataDir/A/B.json (or .txt...)
  std::filesystem::path persistentDir;                    // empty -> $XDG_DATA_HOME/vexa, else ~/.local/share/vexa
  uint64_t seed = 1;
  std::shared_ptr<UtcClock> clock;  // null -> SystemUtcClock
  int systemMemoryMB = 4096;
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool logToStderr = true;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  // Exceptions thrown by game callbacks are logged and the frame goes on; tests turn this off so
  // that a fault fails the test where it happens.
  bool catchExceptions = true;
};

// Where extra per-frame work plugs in (the HTTP pump, widget events, media, the window's drawing).
enum class FrameStage { Inbox, Input, Media, Draw };

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  virtual ~Engine();

  static Engine& Current();
  static Engine* TryCurrent();

  void Step(float realDt = 1.0f / 60.0f);
  // Asked for from inside a frame (a quit button), it waits until the frame has finished, since
  // the frame is still walking the objects it would free.
  void Shutdown();
  bool isShutDown() const { return shutDown_; }
  // True while Step is running a frame.
  bool inFrame() const { return inFrame_; }

  Time& time() { return time_; }
  Log& log() { return log_; }
  Resources& resources() { return resources_; }
  Application& application() { return application_; }
  Display& display() { return display_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return scenes_; }
  Input& input() { return input_; }
  TweenManager& tweens() { return tweens_; }
  UtcClock& clock() { return *clock_; }
  World& world() { return world_; }
  RoutineScheduler& routines() { return routines_; }
  const EngineConfig& config() const { return config_; }
  bool catchExceptions() const { return config_.catchExceptions; }
  // The behaviour whose callback, routine or tween is running now, if any.
  Behaviour* currentBehaviour() const { return world_.currentBehaviour(); }

  // Platform inbox, drained in step 2 of the next frame on the main thread. Safe from any thread.
  void Post(std::function<void()> callback);
  // As Post, but dropped if `owner` has been destroyed by the time it is delivered; it runs as a
  // callback of `owner` (tweens it makes are linked to it).
  void Post(const Behaviour& owner, std::function<void()> callback);
  // Called every frame in step 2, after the inbox (the HTTP pump).
  int AddFramePoller(std::function<void()> poll) { return AddFrameHook(FrameStage::Inbox, std::move(poll)); }
  void RemoveFramePoller(int id) { RemoveFrameHook(id); }
  int AddFrameHook(FrameStage stage, std::function<void()> hook);
  void RemoveFrameHook(int id);

 private:
  struct Hook {
    int id;
    FrameStage stage;
    std::function<void()> call;
  };
  void RunHooks(FrameStage stage);

  EngineConfig config_;
  Engine* previous_;
  std::shared_ptr<UtcClock> clock_;
  Log log_;
  Time time_;
  Random random_;
  Resources resources_;
  Display display_;
  Input input_;
  World world_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  SceneManager scenes_;
  Application application_;
  std::mutex inboxMutex_;
  std::vector<std::function<void()>> inbox_;
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  bool shutDown_ = false;
  bool shuttingDown_ = false;
  bool shutdownRequested_ = false;
  bool inFrame_ = false;
};

}  // namespace vexa::host
