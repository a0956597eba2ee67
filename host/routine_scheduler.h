// Keeps the running routines of one engine and resumes them once per frame (step 6), each in the
// context of its owning behaviour. A routine killed while it runs (its owner deactivated itself,
// say) is destroyed only after it returns control, never underneath itself.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "host/life_token.h"
#include "host/routine.h"

namespace vexa::host {

class Behaviour;
class Engine;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine);
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(const Behaviour& owner, RoutineHandle handle);
  void KillOwner(const Behaviour& owner);
  void KillAll();
  bool IsRunning(RoutineHandle handle) const;
  size_t runningCount() const;

  // Frame step 6.
  void Resume(float gameDt, float realDt);

 private:
  struct Entry {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    LifePtr ownerLife;
    Routine::Handle handle;
    bool killed = false;
  };

  void Tick(Entry& entry, Routine::Handle h, float gameDt, float realDt);
  void Cleanup();
  void Report(std::exception_ptr error);

  Engine& engine_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  int frame_ = 0;
  bool resuming_ = false;
  bool cleaning_ = false;
  std::exception_ptr pendingError_;
};

}  // namespace vexa::host
