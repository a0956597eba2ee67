// One step of a menu effect (a plate flip, a prize reveal, a header count-up). The effect queue
// drives it: Start once, Update every frame until the task reports Finished, Complete to jump to
// its end state (when the queue retires a serial task, or when the player skips it).
#pragma once

#include <cstdint>

namespace vexa {

class MenuFXTask {
 public:
  enum class State : int32_t { Stopped = 0, Started = 1, Finished = 2 };

  MenuFXTask() = default;
  MenuFXTask(const MenuFXTask&) = delete;
  MenuFXTask& operator=(const MenuFXTask&) = delete;
  virtual ~MenuFXTask() = default;

  virtual void Start() { state = State::Started; }
  // The plain task is done after one frame; an animated one overrides this and sets Finished
  // itself once its animation has run.
  virtual void Update() { state = State::Finished; }
  virtual void Complete() {}
  // A task that shows a figure the player relies on (a header count-up) is completed, not just
  // dropped, when the queue is cleared, so the figure ends right.
  virtual bool CompleteOnClear() const { return false; }

  State state = State::Stopped;
};

}  // namespace vexa
