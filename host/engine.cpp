#include "host/engine.h"

#include <stdexcept>

#include "host/behaviour.h"

namespace vexa::host {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      previous_(gCurrent),
      clock_(config_.clock ? config_.clock : std::make_shared<SystemUtcClock>()),
      log_(config_.logToStderr),
      time_(config_.fixedDeltaTime, config_.maximumDeltaTime),
      random_(config_.seed),
      resources_(config_.dataDir),
      display_(config_.screenWidth, config_.screenHeight),
      world_(*this),
      routines_(*this),
      tweens_(*this),
      scenes_(*this),
      application_(*this, config_.persistentDir, config_.systemMemoryMB) {
  gCurrent = this;
}

Engine::~Engine() {
  Shutdown();
  if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no host engine is running");
  return *gCurrent;
}

Engine* Engine::TryCurrent() { return gCurrent; }

void Engine::Shutdown() {
  if (shutDown_ || shuttingDown_) return;  // also an OnDestroy asking to quit during the teardown
  if (inFrame_) {
    shutdownRequested_ = true;
    return;
  }
  shuttingDown_ = true;
  Engine* previous = gCurrent;
  gCurrent = this;  // OnDestroy code reaches this engine through the accessors
  routines_.KillAll();
  world_.DestroyAll();
  routines_.KillAll();
  tweens_.Clear();
  shutDown_ = true;
  shuttingDown_ = false;
  gCurrent = previous;
}

void Engine::Post(std::function<void()> callback) {
  std::lock_guard<std::mutex> lock(inboxMutex_);
  inbox_.push_back(std::move(callback));
}

void Engine::Post(const Behaviour& owner, std::function<void()> callback) {
  LifePtr life = owner.lifeToken();
  auto* target = const_cast<Behaviour*>(&owner);
  Post([this, life, target, cb = std::move(callback)] {
    if (life->alive) world_.InvokeAs(target, "posted callback", cb);
  });
}

int Engine::AddFrameHook(FrameStage stage, std::function<void()> hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, stage, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  for (auto& h : hooks_) {
    if (h.id == id) h.call = nullptr;  // removed after the current pass, so a hook may remove itself
  }
}

void Engine::RunHooks(FrameStage stage) {
  size_t count = hooks_.size();
  for (size_t i = 0; i < count; ++i) {
    if (hooks_[i].stage == stage && hooks_[i].call) {
      auto call = hooks_[i].call;  // the hook may add hooks, which can reallocate the vector
      world_.InvokeAs(nullptr, "frame hook", call);
    }
  }
  std::erase_if(hooks_, [](const Hook& h) { return !h.call; });
}

// The frame order. Game code and tests rely on it; keep this list and the code below in step.
//   1. Time advances: real dt (never negative or NaN, capped), game dt = real dt x time scale,
//      both clocks, frame count + 1.
//   2. Platform inbox: posted callbacks (pause/focus notifications, finished requests, video and
//      ad results) in posting order, then the frame pollers (the HTTP pump). Callbacks posted now
//      wait for the next frame.
//   3. Input snapshot, then the Input-stage hooks (widget events: down, up, click, drag), so a drag
//      begun this frame is seen by this frame's updates.
//   4. Start of every behaviour that is active and enabled and has not started, ordered by
//      (execution order, creation order). Behaviours created from here on start next frame.
//   5. Update of every started, active and enabled behaviour, in the same order.
//   6. Routines resume: next frame, elapsed game or real time, predicates. A wait begun in frame N
//      is checked from frame N+1 on.
//   7. Tweens advance (game or real time). A tween created in frame N first advances in frame N+1.
//   8. Media-stage hooks: animators, particles, audio and video; animation events and video ends.
//   9. Scene loads and unloads requested before this frame are carried out: the old scene's
//      objects are disabled and destroyed, the new ones built, then created and enabled.
//  10. Objects destroyed during the frame are removed (OnDisable, then OnDestroy).
//  11. Draw-stage hooks (the window).
// A Shutdown asked for during the frame is carried out after step 11.
void Engine::Step(float realDt) {
  if (shutDown_) return;
  Engine* previous = gCurrent;
  gCurrent = this;
  struct RestoreCurrent {
    Engine* value;
    bool& inFrame;
    ~RestoreCurrent() {
      gCurrent = value;
      inFrame = false;
    }
  } restore{previous, inFrame_};
  inFrame_ = true;

  time_.Advance(realDt);  // 1

  std::vector<std::function<void()>> inbox;  // 2
  {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox.swap(inbox_);
  }
  for (auto& callback : inbox) world_.InvokeAs(nullptr, "posted callback", callback);
  RunHooks(FrameStage::Inbox);

  input_.Snapshot();  // 3
  RunHooks(FrameStage::Input);

  world_.RunStarts();   // 4
  world_.RunUpdates();  // 5

  routines_.Resume(time_.deltaTime(), time_.unscaledDeltaTime());  // 6
  tweens_.Update(time_.deltaTime(), time_.unscaledDeltaTime());    // 7
  RunHooks(FrameStage::Media);                                      // 8
  scenes_.ProcessPending();                                         // 9
  world_.FlushDestroyed();                                          // 10
  RunHooks(FrameStage::Draw);                                       // 11

  if (shutdownRequested_) {
    inFrame_ = false;
    Shutdown();
  }
}

}  // namespace vexa::host
