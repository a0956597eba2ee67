// The four wall-clock counters of the game (daily bonus, hourly bonus, courage refill, mining): each
// is a start stamp in the profile, cut into periods on every reading, and mirrored on the backend.
// The first backend answers after start replace the local stamps unless the counter was restarted
// here meanwhile, so a late answer can never move a fresh stamp back and free a bonus twice.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/singleton.h"
#include "profile/backend_responses.h"
#include "profile/courage_counter.h"

namespace vexa {

struct Profile;

class CounterManager : public host::Singleton<CounterManager>, public CourageCounter {
 public:
  static constexpr std::string_view kTypeName = "VEXA.CounterManager";

  enum class CounterType : int32_t { typeDaily = 0, typeHourly = 1, typeLife = 2, typeCoins = 3 };

  static constexpr std::string_view dailyCounterName = "dailyCounter";
  static constexpr std::string_view hourlyCounterName = "hourlyCounter";
  static constexpr std::string_view lifesCounterName = "lifeCounter";
  static constexpr std::string_view coinsCounterName = "coinsCounter";
  static constexpr int counterStopped = -1;
  static constexpr int dailyCounterMax = 86399;
  static constexpr int hourlyCounterMax = 3599;
  static constexpr int lifesCounterMax = CourageCounter::kPeriodSeconds;

  void Awake() override;
  void OnDestroy() override;

  // Seconds left (-1: ready, stopped or not yet read); setting stores the value as it is.
  int DailyCounter() const;
  void SetDailyCounter(int value) { dailyCounter = value; }
  int HourlyCounter() const;
  void SetHourlyCounter(int value) { hourlyCounter = value; }
  int LifesCounter() const override;
  void SetLifesCounter(int value) { lifesCounter = value; }
  // Elapsed seconds of the running mining period, -1 while mining is not available.
  int CoinsCounter() const { return coinsCounter; }
  void SetCoinsCounter(int value) { coinsCounter = value; }

  // Seconds per mined token (never below 1), the most tokens that can wait, and the seconds until
  // courage is full counting whole periods.
  int CoinsCounterMax() const;
  int CoinsWalletSize() const;
  int FullCourageTime() const override;

  // Seconds elapsed since the counter's stamp; a counter never seen before is stamped now.
  int GetCounter(CounterType type);
  void StartCounter(CounterType type);
  void StopLifeCounter() override { lifesCounter = counterStopped; }
  void StartLifeCounter() override { StartCounter(CounterType::typeLife); }
  bool IsReadyDailyBonusCounter();
  bool IsReadyHourlyBonusCounter();
  // Courage units earned since the last call.
  int UpdateLifesCounter();
  // Tokens mined since the last call, at most the wallet size.
  int64_t UpdateCoinsCounter();
  // Asks the backend for all four counters once per application run.
  void UpdateCounters();

  static std::string FormattedCounter(int counter);
  static std::string CounterNameByType(CounterType counterType);
  int CounterByType(CounterType counterType) const;
  static int CounterMaxByType(CounterType counterType);
  static uint64_t Timestamp();

  // Backend handlers; get-counter answers arrive through a wrapper that knows when they were asked.
  void OnResponseSuccees(const BackendResponse& response);
  void OnResponseError(const std::string& error, long errorCode, ResponseType responseType);

 private:
  // The catalogue's readings at the player's current upgrade levels.
  static float TokensGenerationSpeed();
  static float WalletCapacity();
  static int MaxCourage();
  static Profile& profile();
  static int IndexOf(std::string_view counterName);  // -1 for a name that is not one of the four
  void SetCounterOnBackend(std::string_view counterName, int offset);
  void OnGetCounterAnswer(const ResponseGetCounter& answer, std::string_view askedName,
                          const std::array<uint64_t, 4>& startsWhenAsked);

  int dailyCounter = counterStopped;
  int hourlyCounter = counterStopped;
  int lifesCounter = 0;
  int coinsCounter = 0;
  bool isFirstLifesInit = true;
  bool isFirstCoinsInit = true;
  // How often each counter was started here; an answer asked for before a start is stale.
  std::array<uint64_t, 4> starts_{};
};

}  // namespace vexa
