// The device's wall clock, injectable so tests fix "now": whole UTC seconds since 1970, a precise
// reading for fractional spans, and the local time-zone offset for local fire times.
#pragma once

#include <cstdint>

namespace vexa::host {

struct UtcClock {
  virtual ~UtcClock();
  virtual int64_t NowUnixSeconds() const = 0;
  virtual double NowUnixSecondsPrecise() const { return static_cast<double>(NowUnixSeconds()); }
  virtual int LocalOffsetSeconds() const { return 0; }
};

class SystemUtcClock final : public UtcClock {
 public:
  int64_t NowUnixSeconds() const override;
  double NowUnixSecondsPrecise() const override;
  int LocalOffsetSeconds() const override;
};

class ManualUtcClock final : public UtcClock {
 public:
  explicit ManualUtcClock(double start = 1700000000.0, int localOffsetSeconds = 0)
      : now_(start), offset_(localOffsetSeconds) {}
  int64_t NowUnixSeconds() const override;
  double NowUnixSecondsPrecise() const override { return now_; }
  int LocalOffsetSeconds() const override { return offset_; }
  void Set(int64_t unixSeconds) { now_ = static_cast<double>(unixSeconds); }
  void SetPrecise(double unixSeconds) { now_ = unixSeconds; }
  void Advance(int64_t seconds) { now_ += static_cast<double>(seconds); }
  void AdvancePrecise(double seconds) { now_ += seconds; }
  void SetLocalOffset(int seconds) { offset_ = seconds; }

 private:
  double now_;
  int offset_;
};

}  // namespace vexa::host
