/*
 * Measures elapsed time as the clock minus a stamp kept in the profile, so counters go on while
 * the game is closed. Bonus checks only read the stamp, and StartCounter resets it; the courage
 * and mining updates pay out whole periods and move the stamp up to the remainder. Stamps are
 * mirrored to the backend, and its answers can replace them through OnGetCounterAnswer. The member
 * counters hold the latest reading for display, while the stamps in the profile decide what is
 * earned.
 */
#include "profile/counter_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/game_data.h"
#include "config/int_extension.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/time.h"
#include "host/utc_clock.h"
#include "profile/backend_requests.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {
namespace {

// The order must match the CounterType values, the slots of starts_ and the switch in
// OnGetCounterAnswer, since all of them use the same index.
constexpr std::array<std::string_view, 4> kNames = {CounterManager::dailyCounterName, CounterManager::hourlyCounterName,
                                                    CounterManager::lifesCounterName, CounterManager::coinsCounterName};

int SafeTrunc(float value, int atLeast) {
  if (!std::isfinite(value)) return atLeast;
  const float t = std::trunc(value);
  // As a float this limit is 2147483648, one more than an int holds, so the test must be >= for
  // the cast below it to fit. NaN and infinities have already returned atLeast.
  if (t >= 2147483647.0f) return 2147483647;
  return std::max(atLeast, static_cast<int>(t));
}

}  // namespace

Profile& CounterManager::profile() { return ProfileManager::Instance().Profile(); }

uint64_t CounterManager::Timestamp() {
  const int64_t now = host::Engine::Current().clock().NowUnixSeconds();
  // A clock at or before 1970 reads as 0; a direct cast of a negative time would wrap to a huge
  // stamp.
  return now > 0 ? static_cast<uint64_t>(now) : 0;
}

void CounterManager::Awake() { PlayerManager::Instance().SetCourageCounter(this); }

void CounterManager::OnDestroy() {
  // Clears the registration only if it is still this object, so a counter component registered
  // later is left in place.
  if (auto* players = PlayerManager::TryInstance(); players && players->courageCounter() == this) {
    players->SetCourageCounter(nullptr);
  }
}

namespace {

// A clock set far back leaves a very negative elapsed time; the seconds left stay in range.
int SecondsLeft(int period, int elapsed) {
  if (elapsed == CounterManager::counterStopped) return CounterManager::counterStopped;
  // Widened to 64 bits because subtracting a very negative elapsed time overflows an int. With
  // period 3599 and 600 elapsed, 2999 seconds are left.
  const int64_t left = static_cast<int64_t>(period) - elapsed;
  return static_cast<int>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int CounterManager::DailyCounter() const { return SecondsLeft(dailyCounterMax, dailyCounter); }
int CounterManager::HourlyCounter() const { return SecondsLeft(hourlyCounterMax, hourlyCounter); }
int CounterManager::LifesCounter() const { return SecondsLeft(lifesCounterMax, lifesCounter); }

float CounterManager::TokensGenerationSpeed() {
  return GameData::Instance().gameObjects().MiningEquipment().TokensGenerationSpeed();
}
float CounterManager::WalletCapacity() {
  return GameData::Instance().gameObjects().MiningEquipment().WalletCapacity();
}
int CounterManager::MaxCourage() { return GameData::Instance().gameObjects().Player().MaxCourage(); }

// A period below one second would divide by zero or pay out a token every frame.
int CounterManager::CoinsCounterMax() const { return SafeTrunc(TokensGenerationSpeed(), 1); }
int CounterManager::CoinsWalletSize() const { return SafeTrunc(WalletCapacity(), 0); }
// The part of the running period already elapsed is not subtracted: with a maximum of 5 and
// courage at 3 this is 2 * 1799 = 3598 seconds.
int CounterManager::FullCourageTime() const { return (MaxCourage() - profile().playerCourage) * lifesCounterMax; }

int CounterManager::IndexOf(std::string_view counterName) {
  const auto it = std::find(kNames.begin(), kNames.end(), counterName);
  return it == kNames.end() ? -1 : static_cast<int>(it - kNames.begin());
}

std::string CounterManager::CounterNameByType(CounterType counterType) {
  const auto index = static_cast<int32_t>(counterType);
  return index >= 0 && index < 4 ? std::string(kNames[static_cast<std::size_t>(index)]) : std::string();
}

int CounterManager::CounterByType(CounterType counterType) const {
  switch (counterType) {
    case CounterType::typeDaily: return dailyCounter;
    case CounterType::typeHourly: return hourlyCounter;
    case CounterType::typeLife: return lifesCounter;
    case CounterType::typeCoins: return coinsCounter;
  }
  return -1;
}

int CounterManager::CounterMaxByType(CounterType counterType) {
  switch (counterType) {
    case CounterType::typeDaily: return dailyCounterMax;
    case CounterType::typeHourly: return hourlyCounterMax;
    case CounterType::typeLife: return lifesCounterMax;
    case CounterType::typeCoins: return SafeTrunc(TokensGenerationSpeed(), 1);  // the same period as CoinsCounterMax()
  }
  return -1;
}

std::string CounterManager::FormattedCounter(int counter) { return IntExtension::ToTimeFormatString(counter); }

int CounterManager::GetCounter(CounterType type) {
  const std::string name = CounterNameByType(type);
  const uint64_t now = Timestamp();
  auto& counters = profile().counters;
  if (auto it = counters.find(name); it != counters.end()) {
    // A clock set back before the stamp reads as a negative elapsed time. Beyond the 32-bit range
    // the time saturates instead of wrapping: a stamp far ahead of the clock (a corrupt file, a
    // clock reset to 1970) must not wrap round to a positive time and pay out bonuses.
    const uint64_t stamp = it->second;
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (now >= stamp) return now - stamp > kMax ? std::numeric_limits<int32_t>::max() : static_cast<int>(now - stamp);
    // A gap of exactly 2147483648 seconds still fits as the lowest int, hence kMax + 1 here
    // against kMax above.
    return stamp - now > kMax + 1 ? std::numeric_limits<int32_t>::min() : static_cast<int>(-static_cast<int64_t>(stamp - now));
  }
  // The first reading only sets the stamp, so a new counter has to run a full period before it
  // pays anything.
  counters[name] = now;
  return 0;
}

void CounterManager::StartCounter(CounterType type) {
  const std::string name = CounterNameByType(type);
  const uint64_t now = Timestamp();
  switch (type) {
    case CounterType::typeDaily: dailyCounter = 0; break;
    case CounterType::typeHourly: hourlyCounter = 0; break;
    case CounterType::typeLife: lifesCounter = 0; break;
    case CounterType::typeCoins: coinsCounter = 0; break;
  }
  profile().counters[name] = now;
  // Makes get-counter answers requested before this start stale, so OnGetCounterAnswer will not
  // put an older stamp over the new one.
  if (const int index = IndexOf(name); index >= 0) ++starts_[static_cast<std::size_t>(index)];
  SetCounterOnBackend(name, 0);
}

// Ready from 86399 elapsed seconds on; at 86398 one second is left. The stamp is not touched, so
// the bonus stays ready on each call until StartCounter is called for it.
bool CounterManager::IsReadyDailyBonusCounter() {
  const int e = GetCounter(CounterType::typeDaily);
  dailyCounter = e < dailyCounterMax ? e : counterStopped;
  return e >= dailyCounterMax;
}

bool CounterManager::IsReadyHourlyBonusCounter() {
  const int e = GetCounter(CounterType::typeHourly);
  hourlyCounter = e < hourlyCounterMax ? e : counterStopped;
  return e >= hourlyCounterMax;
}

// Pays whole periods and carries the remainder over. With 4000 seconds elapsed, r is 402, the
// result is 2 and the stamp becomes now - 402, so the next reading goes on from 402. The caller
// must use the result, because those periods are not counted again.
int CounterManager::UpdateLifesCounter() {
  const int e = GetCounter(CounterType::typeLife);
  lifesCounter = e;
  // Leaves the stamp alone when no time has passed or the clock is behind it. It also keeps the
  // backend from being called on every frame of the second in which a period ended.
  if (e <= 0) return 0;
  const int r = e % lifesCounterMax;
  lifesCounter = r;
  // A remainder no longer than the last frame means a period has just ended, so the backend hears
  // about once per period, plus once for the first positive reading.
  if (host::Engine::Current().time().deltaTime() >= static_cast<float>(r) || isFirstLifesInit) {
    SetCounterOnBackend(lifesCounterName, r);
  }
  isFirstLifesInit = false;
  profile().counters[std::string(lifesCounterName)] = Timestamp() - static_cast<uint64_t>(r);
  return e / lifesCounterMax;
}

// Works like UpdateLifesCounter, but the period depends on the current mining speed, and the whole
// elapsed time is divided by the period in force now. With 250 seconds elapsed, a period of 60 and
// a wallet of 3, n is 4, the remainder is 10 and the result is 3.
int64_t CounterManager::UpdateCoinsCounter() {
  const int e = GetCounter(CounterType::typeCoins);
  coinsCounter = e;
  int64_t n = 0;
  if (e > 0) {
    const int period = CoinsCounterMax();
    n = e / period;
    const int r = e % period;
    coinsCounter = r;
    if (host::Engine::Current().time().deltaTime() >= static_cast<float>(r) || isFirstCoinsInit) {
      SetCounterOnBackend(coinsCounterName, r);
    }
    isFirstCoinsInit = false;
    // Tokens beyond the wallet are lost: the stamp moves past all the whole periods.
    profile().counters[std::string(coinsCounterName)] = Timestamp() - static_cast<uint64_t>(r);
  }
  return std::min<int64_t>(n, CoinsWalletSize());
}

void CounterManager::SetCounterOnBackend(std::string_view counterName, int offset) {
  BackendRequests* backend = BackendRequests::Find();
  if (!backend) {
    OnResponseError(std::string(BackendRequests::kNoBackend), 0, ResponseType::SetCounter);
    return;
  }
  // The listeners capture a bare this, so they must not run after this component is destroyed; it
  // is also passed as the request's owner.
  backend->SetCounter([this](const BackendResponse& r) { OnResponseSuccees(r); },
                      [this](const std::string& e, long code, ResponseType type) { OnResponseError(e, code, type); },
                      std::string(counterName), offset, this);
}

void CounterManager::UpdateCounters() {
  // Tested once, before the loop: the first answer or error sets the flag, yet all four counters
  // are still asked for.
  if (PlayerManager::Instance().wasUpdateCounters) return;
  BackendRequests* backend = BackendRequests::Find();
  for (std::string_view name : kNames) {
    if (!backend) {
      OnResponseError(std::string(BackendRequests::kNoBackend), 0, ResponseType::GetCounter);
      continue;
    }
    // starts_ is copied at the moment of asking, to be compared when the answer arrives. Capturing
    // name as a view is fine because it points at a string constant.
    backend->GetCounter(
        [this, name, asked = starts_](const BackendResponse& r) {
          if (const auto* answer = std::get_if<ResponseGetCounter>(&r)) {
            OnGetCounterAnswer(*answer, name, asked);
          } else {
            OnResponseSuccees(r);
          }
        },
        [this](const std::string& e, long code, ResponseType type) { OnResponseError(e, code, type); },
        std::string(name), this);
  }
}

void CounterManager::OnResponseSuccees(const BackendResponse& response) {
  // Without knowing when it was asked, an answer is taken as current.
  if (const auto* answer = std::get_if<ResponseGetCounter>(&response)) {
    OnGetCounterAnswer(*answer, answer->Counter, starts_);
  }
}

void CounterManager::OnGetCounterAnswer(const ResponseGetCounter& answer, std::string_view askedName,
                                        const std::array<uint64_t, 4>& startsWhenAsked) {
  // An answer about another counter than the one asked for is as untrustworthy as an unknown name.
  const int index = answer.Counter == askedName ? IndexOf(answer.Counter) : -1;
  const uint64_t now = Timestamp();
  const bool known = index >= 0;
  // If the counter had 2 starts when asked and has 3 now, the answer describes the earlier run and
  // is dropped without a warning.
  const bool restartedSince = known && starts_[static_cast<std::size_t>(index)] != startsWhenAsked[static_cast<std::size_t>(index)];
  // Passed may not exceed now, or the unsigned subtraction for the stamp would wrap.
  const bool plausible = answer.Passed >= 0 && static_cast<uint64_t>(answer.Passed) <= now;
  // An answer of -1 carries no time, so it leaves the local stamp as it is and is not logged.
  if (answer.Passed != counterStopped && (!known || !plausible)) {
    host::LogWarning("Counter answer ignored: not one of the game's counters or an impossible time");
  } else if (answer.Passed != counterStopped && !restartedSince) {
    // Turns elapsed time into a stamp of the local clock: at now = 1000000, Passed = 600 stores
    // 999400.
    profile().counters[answer.Counter] = now - static_cast<uint64_t>(answer.Passed);
    switch (index) {
      case 0: dailyCounter = answer.Passed; break;
      case 1: hourlyCounter = answer.Passed; break;
      case 2: lifesCounter = answer.Passed; break;
      default: coinsCounter = answer.Passed; break;
    }
  }
  // Set for ignored answers too, so UpdateCounters does not ask again while the flag stands.
  PlayerManager::Instance().wasUpdateCounters = true;
}

void CounterManager::OnResponseError(const std::string&, long, ResponseType responseType) {
  if (responseType != ResponseType::GetCounter) return;  // a lost set-counter only costs the mirror
  host::LogError("error getting counter");
  // A failed read counts as done as well; the game carries on with its local stamps.
  PlayerManager::Instance().wasUpdateCounters = true;
}

}  // namespace vexa
