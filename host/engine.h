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
#include <string>
#include <utility>
#include <vector>

#include "host/application.h"
#include "host/display.h"
#include "host/hook_handle.h"
#include "host/input.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/random.h"
#include "host/ref.h"
#include "host/resources.h"
#include "host/routine_scheduler.h"
#include "host/scene_manager.h"
#include "host/service_registry.h"
#include "host/time.h"
#include "host/tween_manager.h"
#include "host/utc_clock.h"
#include "host/world.h"

#ifndef VEXA_SOURCE_DATA_DIR
#define VEXA_SOURCE_DATA_DIR "data"
#endif

namespace vexa::host {

class Behaviour;
class Camera;
class Component;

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

struct FrameHookOptions {
  // The hook lives as long as this component: it is skipped and dropped once the component is
  // destroyed. A behaviour owner also makes the hook run as its callback (tweens link to it).
  const Component* owner = nullptr;
  // Lower runs first inside its stage; equal orders run in registration order.
  int order = 0;
  // Names the hook in the log when it throws (copied at registration).
  const char* name = "frame hook";
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  virtual ~Engine();

  static Engine& Current();
  static Engine* TryCurrent();

  // Runs one frame, in this order (docs/host.md explains each step):
  //   1. time: real dt (negative or NaN -> 0, capped), game dt = real dt x time scale, clocks, frame count;
  //   2. inbox: posted callbacks in posting order (a callback with an owner only if it lives), then
  //      the Inbox hooks (the HTTP pump);
  //   3. input snapshot, then the Input hooks (widget events), seen by this frame's updates;
  //   4. Start of pending active, enabled behaviours by (execution order, creation order);
  //   5. Update of started, active, enabled behaviours in that order;
  //   6. routines resume;  7. tweens advance;
  //   8. Media hooks: animators, particles, audio, video (their events fire here);
  //   9. scene loads and unloads requested before this frame are carried out;
  //  10. destroyed objects are removed (OnDisable, then OnDestroy);
  //  11. Draw hooks (the window); then a Shutdown asked for during the frame.
  // Hooks of one stage run by (order, registration). Stepping a shut-down engine, or inside a scene
  // or template build, is a fault (see Fault).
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
  Physics& physics() { return physics_; }
  // Services found by type (analytics, notifications, backend requests, a scene loader).
  ServiceRegistry& services() { return services_; }
  const EngineConfig& config() const { return config_; }
  bool catchExceptions() const { return config_.catchExceptions; }
  // The behaviour whose callback, routine or tween is running now, if any.
  Behaviour* currentBehaviour() const { return world_.currentBehaviour(); }

  // Platform inbox, drained in step 2 of the next frame on the main thread. Safe from any thread.
  void Post(std::function<void()> callback);
  // As Post, but dropped if `owner` has been destroyed by the time it is delivered; it runs as a
  // callback of `owner` (tweens it makes are linked to it).
  void Post(const Behaviour& owner, std::function<void()> callback);
  // Runs `hook` every frame at `stage` until the handle is dropped or cancelled, or its owner dies.
  // A hook added during its own stage first runs in the next frame.
  [[nodiscard]] HookHandle Hook(FrameStage stage, std::function<void()> hook, FrameHookOptions options = {});
  // The older id-based forms (order 0, no owner), kept for callers that store an id.
  // Called every frame in step 2, after the inbox (the HTTP pump).
  int AddFramePoller(std::function<void()> poll) { return AddFrameHook(FrameStage::Inbox, std::move(poll)); }
  void RemoveFramePoller(int id) { RemoveFrameHook(id); }
  int AddFrameHook(FrameStage stage, std::function<void()> hook);
  void RemoveFrameHook(int id);

  // Misuse that must not pass silently (a destroy chain past its cutoff, stepping a shut-down
  // engine): logged as an error, and thrown as std::logic_error when callback exceptions are not
  // caught (tests), so the test fails where it happens.
  void Fault(const std::string& message);

 private:
  friend class Camera;
  struct HookEntry {
    FrameStage stage;
    int order;
    uint64_t sequence;
    std::shared_ptr<HookToken> token;
    LifePtr ownerLife;  // null: no owner
    Behaviour* ownerBehaviour;
    std::string name;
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
  Physics physics_;
  Ref<Camera> mainCamera_;  // Camera::main's cache
  SceneManager scenes_;
  Application application_;
  std::mutex inboxMutex_;
  std::vector<std::function<void()>> inbox_;
  std::vector<HookEntry> hooks_;  // by (stage, order, sequence)
  uint64_t nextHookSequence_ = 1;
  std::vector<std::pair<int, HookHandle>> legacyHooks_;
  int nextHookId_ = 1;
  ServiceRegistry services_;  // released after every OnDestroy, while the rest of the engine still stands
  bool shutDown_ = false;
  bool shuttingDown_ = false;
  bool shutdownRequested_ = false;
  bool inFrame_ = false;
};

}  // namespace vexa::host
