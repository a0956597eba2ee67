// The real-time courage refill as the economy sees it: the counter component of the menu scene
// (CounterManager) registers itself with PlayerManager while it lives, so that spending the first unit
// of a full courage starts the refill clock and a courage box stops it.
#pragma once

namespace vexa {

class CourageCounter {
 public:
  // Seconds per courage unit: the one home of the refill period.
  static constexpr int kPeriodSeconds = 1799;

  virtual ~CourageCounter() = default;
  // Starts the one-unit refill countdown now (the counter of type typeLife).
  virtual void StartLifeCounter() = 0;
  // Stops the countdown: courage is full.
  virtual void StopLifeCounter() = 0;
  // Seconds until courage is full, counting whole periods.
  virtual int FullCourageTime() const = 0;
  // Seconds until the next unit comes back.
  virtual int LifesCounter() const = 0;
};

}  // namespace vexa
