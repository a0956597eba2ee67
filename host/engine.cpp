#include "host/engine.h"

#include <algorithm>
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
      physics_(world_),
      scenes_(*this),
      application_(*this, config_.persistentDir, config_.systemMemoryMB) {
  gCurrent = this;
}

Engine::~Engine() {
  Shutdown();
  {
    Engine* previous = gCurrent;
    gCurrent = this;  // a service's destructor may still reach this engine
    services_.Clear();
    gCurrent = previous;
  }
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

HookHandle Engine::Hook(FrameStage stage, std::function<void()> hook, FrameHookOptions options) {
  auto token = std::make_shared<HookToken>();
  HookEntry entry{stage, options.order, nextHookSequence_++, token, nullptr, nullptr,
                  options.name ? options.name : "frame hook", std::move(hook)};
  if (options.owner) {
    entry.ownerLife = options.owner->lifeToken();
    entry.ownerBehaviour = dynamic_cast<Behaviour*>(const_cast<Component*>(options.owner));
  }
  auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), entry, [](const HookEntry& a, const HookEntry& b) {
    if (a.stage != b.stage) return a.stage < b.stage;
    return a.order < b.order;  // equal orders keep registration order
  });
  hooks_.insert(pos, std::move(entry));
  return HookHandle(token);
}

int Engine::AddFrameHook(FrameStage stage, std::function<void()> hook) {
  int id = nextHookId_++;
  legacyHooks_.emplace_back(id, Hook(stage, std::move(hook)));
  return id;
}

void Engine::RemoveFrameHook(int id) {
  std::erase_if(legacyHooks_, [id](const auto& h) { return h.first == id; });
}

void Engine::RunHooks(FrameStage stage) {
  // Only the hooks that exist now: a hook added during its stage waits for the next frame. They are
  // found by token, since a hook may add or remove hooks (and so move the vector) while it runs.
  std::vector<std::pair<size_t, std::shared_ptr<HookToken>>> due;
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].stage == stage) due.emplace_back(i, hooks_[i].token);
  }
  for (const auto& [index, token] : due) {
    if (token->cancelled) continue;
    auto it = hooks_.begin() + static_cast<std::ptrdiff_t>(std::min(index, hooks_.size()));
    if (it == hooks_.end() || it->token != token) {
      it = std::find_if(hooks_.begin(), hooks_.end(), [&wanted = token](const HookEntry& h) { return h.token == wanted; });
    }
    if (it == hooks_.end()) continue;
    if (it->ownerLife && !it->ownerLife->alive) {
      token->cancelled = true;
      continue;
    }
    auto call = it->call;
    std::string name = it->name;  // the entry may move while the hook runs
    world_.InvokeAs(it->ownerBehaviour, name.c_str(), call);
  }
  std::erase_if(hooks_, [](const HookEntry& h) { return h.token->cancelled || (h.ownerLife && !h.ownerLife->alive); });
}

void Engine::Fault(const std::string& message) {
  log_.Error(message);
  if (!config_.catchExceptions) throw std::logic_error(message);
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
  if (shutDown_ || shuttingDown_) {
    Fault("Engine::Step called after Shutdown");
    return;
  }
  if (inFrame_) {
    Fault("Engine::Step called from inside a frame");
    return;
  }
  if (world_.building()) {
    Fault("Engine::Step called inside a scene or template build (an unbalanced BeginBuild)");
    return;
  }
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
