/*
 * Reads the system clock as whole or fractional Unix seconds and takes the zone offset from the C
 * library's local time.
 */
#include "host/utc_clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace vexa::host {

UtcClock::~UtcClock() = default;

int64_t SystemUtcClock::NowUnixSeconds() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

double SystemUtcClock::NowUnixSecondsPrecise() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int SystemUtcClock::LocalOffsetSeconds() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Seconds east of UTC, including any daylight saving in force now.
  return static_cast<int>(local.tm_gmtoff);
}

// Floor, unlike a bare cast, rounds down below zero too: -0.5 gives -1.
int64_t ManualUtcClock::NowUnixSeconds() const { return static_cast<int64_t>(std::floor(now_)); }

}  // namespace vexa::host
