#include "profile/counter_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <mutex>

#include "config/game_data.h"
#include "host/game_object.h"
#include "host/scene_manager.h"
#include "host/test_host.h"
#include "stand_in_game_test.h"
#include "net/network_manager.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {
namespace {
using Writes = std::vector<std::pair<std::string, int>>;

using Type = CounterManager::CounterType;
using namespace std::chrono_literals;

// A menu scene with the counter fixture catalogue (mining: 60 s per token at level 1, 0.5 s at
// level 2, wallet 10; courage cap 5) and a stand-in backend that records every counter write.
class CounterTest : public testing::StandInGameTest {
 protected:
  CounterTest() {
    backend.server.Post("/api/v1/counter/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      writes.emplace_back(req.get_param_value("Counter"), std::stoi(req.get_param_value("Offset")));
      res.set_content(R"({"Counter":"x","SetOn":1})", "application/json");
    });
    backend.server.Get("/api/v1/counter/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      auto it = answers.find(req.get_param_value("Counter"));
      if (it == answers.end()) {
        res.status = 503;
        return;
      }
      res.set_content(it->second, "application/json");
    });
    Boot();
    counters = &host::GameObject::Create("counters").AddComponent<CounterManager>();
    host.Frames(1);
  }

  uint64_t now() { return static_cast<uint64_t>(host.clock().NowUnixSeconds()); }
  // Places the start of a period secondsAgo before the present. The subtraction is signed, so a
  // negative value gives a stamp in the future, as if the clock had been set back after the start.
  void Stamp(std::string_view name, int64_t secondsAgo) {
    profile().counters[std::string(name)] = static_cast<uint64_t>(static_cast<int64_t>(now()) - secondsAgo);
  }
  uint64_t StampOf(std::string_view name) { return profile().counters.at(std::string(name)); }

  std::vector<std::pair<std::string, int>> TakeWrites() {
    // Settles before locking, because the POST handler needs the same mutex to record a write.
    // Clearing the list afterwards makes each call return just the writes since the previous one.
    Settle();
    std::lock_guard lock(mutex);
    auto out = writes;
    writes.clear();
    return out;
  }
  void Answer(const std::string& name, const std::string& body) {
    std::lock_guard lock(mutex);
    answers[name] = body;
  }

  std::vector<std::pair<std::string, int>> writes;
  std::map<std::string, std::string> answers;
  CounterManager* counters = nullptr;
};



// The courage period is 1799 s, so 3600 s hold two whole periods and 2 s over. Those 2 s stay in
// the new stamp, go to the backend as the offset, and leave 1797 s to the next unit.
TEST_F(CounterTest, CourageRefillsByWholePeriodsAndKeepsThePartialOne) {
  Stamp("lifeCounter", 3600);
  EXPECT_EQ(counters->UpdateLifesCounter(), 2);
  EXPECT_EQ(counters->CounterByType(Type::typeLife), 2);
  EXPECT_EQ(StampOf("lifeCounter"), now() - 2);
  EXPECT_EQ(counters->LifesCounter(), 1797);
  EXPECT_EQ(TakeWrites(), (Writes{{"lifeCounter", 2}}));  // the first update since creation is mirrored

  EXPECT_EQ(counters->UpdateLifesCounter(), 0);
  EXPECT_EQ(TakeWrites(), Writes{});  // mid-period: nothing to tell the backend
  // With the 2 s carried over, 1797 s more complete exactly one period: one unit, and a full 1799
  // s to wait again.
  host.manualClock().Advance(1797);
  EXPECT_EQ(counters->UpdateLifesCounter(), 1);
  EXPECT_EQ(counters->LifesCounter(), 1799);
  EXPECT_EQ(TakeWrites(), (Writes{{"lifeCounter", 0}}));  // a period has just ended

  Stamp("lifeCounter", 1000);
  EXPECT_EQ(counters->UpdateLifesCounter(), 0);
  EXPECT_EQ(counters->LifesCounter(), 799);

  // A stopped counter reports -1, and the time to full courage then counts whole periods: cap 5
  // less 2 held leaves three.
  counters->StopLifeCounter();
  EXPECT_EQ(counters->LifesCounter(), -1);
  profile().playerCourage = 2;
  EXPECT_EQ(counters->FullCourageTime(), 3 * 1799);
}

// A daily bonus needs 86399 s and an hourly one 3599 s. One second short still reports 1; once
// ready, the time left is -1 however long ago the period ended.
TEST_F(CounterTest, BonusesAreReadyAfterTheirPeriodNotASecondBefore) {
  struct Case { Type type; const char* name; int64_t ago; bool ready; int left; };
  const Case cases[] = {
      {Type::typeDaily, "dailyCounter", 86398, false, 1},
      {Type::typeDaily, "dailyCounter", 86399, true, -1},
      {Type::typeHourly, "hourlyCounter", 3598, false, 1},
      {Type::typeHourly, "hourlyCounter", 90000, true, -1},
      {Type::typeDaily, "dailyCounter", -50, false, 86449},  // the clock was set back before the stamp
      // Further back than 32 bits reach: the elapsed time saturates rather than wrapping to "ready".
      {Type::typeHourly, "hourlyCounter", -3'000'000'000LL, false, std::numeric_limits<int>::max()},
  };
  // A future stamp makes the elapsed time negative, which lengthens the wait: 86399 + 50 = 86449.
  // Cut to 32 bits, -3000000000 would turn into 1294967296 and look long overdue.
  for (const auto& c : cases) {
    Stamp(c.name, c.ago);
    const bool daily = c.type == Type::typeDaily;
    EXPECT_EQ(daily ? counters->IsReadyDailyBonusCounter() : counters->IsReadyHourlyBonusCounter(), c.ready) << c.ago;
    EXPECT_EQ(daily ? counters->DailyCounter() : counters->HourlyCounter(), c.left) << c.ago;
  }
  for (int64_t ago : {int64_t{-50}, int64_t{-3'000'000'000LL}}) {
    Stamp("lifeCounter", ago);
    EXPECT_EQ(counters->UpdateLifesCounter(), 0) << ago;
    EXPECT_GT(counters->LifesCounter(), 1799) << ago;
  }
}

// 10810 s at 60 s per token hold 180 whole periods, but the wallet caps the payout at 10. The
// excess is dropped, while the 10 s of the unfinished period are kept.
TEST_F(CounterTest, MiningPaysAtMostTheWalletAndKeepsThePartialPeriod) {
  EXPECT_EQ(counters->CoinsCounterMax(), 60);
  EXPECT_EQ(counters->CoinsWalletSize(), 10);
  Stamp("coinsCounter", 3 * 3600 + 10);
  EXPECT_EQ(counters->UpdateCoinsCounter(), 10);
  EXPECT_EQ(counters->CoinsCounter(), 10);
  EXPECT_EQ(TakeWrites(), (Writes{{"coinsCounter", 10}}));
  // The 10 s carried over plus 49 make 59, one short of a token.
  host.manualClock().Advance(49);
  EXPECT_EQ(counters->UpdateCoinsCounter(), 0);
  host.manualClock().Advance(1);
  EXPECT_EQ(counters->UpdateCoinsCounter(), 1);

  // A catalogue period under a second still means one token per second, never a division by zero.
  profile().upgradeLevels[static_cast<int>(UpgradeParameterKeys::MiningEquipmentTokensGenerationSpeedKey)] = 2;
  EXPECT_EQ(counters->CoinsCounterMax(), 1);
  Stamp("coinsCounter", 4);
  EXPECT_EQ(counters->UpdateCoinsCounter(), 4);
}

// Asking for an absent counter stores a stamp of now and returns 0, so its period runs from the
// first look.
TEST_F(CounterTest, ACounterNeverSeenStartsWhenFirstAskedAndStartsAreMirrored) {
  profile().counters.clear();
  EXPECT_EQ(counters->GetCounter(Type::typeHourly), 0);
  EXPECT_EQ(StampOf("hourlyCounter"), now());
  EXPECT_EQ(counters->UpdateCoinsCounter(), 0);
  EXPECT_EQ(TakeWrites(), Writes{});  // only reading: nothing reported

  // The clock moves first so that an explicit start gives a different stamp from the first look;
  // otherwise the next check would pass even if StartCounter did nothing.
  host.manualClock().Advance(30);
  counters->StartCounter(Type::typeHourly);
  EXPECT_EQ(StampOf("hourlyCounter"), now());
  EXPECT_EQ(counters->HourlyCounter(), 3599);
  EXPECT_EQ(TakeWrites(), (Writes{{"hourlyCounter", 0}}));

  // Spending the first unit of a full courage reaches the counter through the player manager.
  EXPECT_EQ(PlayerManager::Instance().courageCounter(), counters);
  PlayerManager::Instance().courageCounter()->StartLifeCounter();
  EXPECT_EQ(TakeWrites(), (Writes{{"lifeCounter", 0}}));
}

// Passed is the number of seconds since the counter began, so an accepted answer sets the stamp to
// now minus Passed: 120 leaves 3599 - 120 = 3479 s.
TEST_F(CounterTest, BackendAnswersReplaceStampsUnlessStaleOrImpossible) {
  Stamp("dailyCounter", 10);
  Stamp("coinsCounter", 10);
  Stamp("lifeCounter", 10);
  const uint64_t coinsBefore = StampOf("coinsCounter");
  const uint64_t lifeBefore = StampOf("lifeCounter");
  Answer("hourlyCounter", R"({"Counter":"hourlyCounter","Passed":120,"SetOn":5})");
  Answer("dailyCounter", R"({"Counter":"dailyCounter","Passed":5000})");
  Answer("lifeCounter", R"({"Counter":"lifeCounter","Passed":4000000000})");  // not a 32-bit int: refused
  Answer("coinsCounter", R"({"Counter":"bogusCounter","Passed":7})");
  ASSERT_FALSE(PlayerManager::Instance().wasUpdateCounters);

  counters->UpdateCounters();
  // This start has to fall between the requests and Settle, so that the daily answer, with its
  // 5000 s passed, meets a newer local stamp.
  counters->StartCounter(Type::typeDaily);  // the bonus was taken while the answers were on their way
  const uint64_t dailyStarted = StampOf("dailyCounter");
  Settle();

  EXPECT_EQ(StampOf("hourlyCounter"), now() - 120);
  EXPECT_EQ(counters->HourlyCounter(), 3479);
  EXPECT_EQ(StampOf("dailyCounter"), dailyStarted);  // a late answer cannot move a fresh start back
  EXPECT_EQ(counters->DailyCounter(), 86399);
  EXPECT_EQ(StampOf("lifeCounter"), lifeBefore);
  EXPECT_EQ(StampOf("coinsCounter"), coinsBefore);
  EXPECT_EQ(profile().counters.count("bogusCounter"), 0u);
  // Refused answers still complete the synchronisation.
  EXPECT_TRUE(PlayerManager::Instance().wasUpdateCounters);

  // Once synchronised, the backend is not asked again.
  counters->UpdateCounters();
  EXPECT_EQ(NetworkManager::Instance().pendingRequests(), 0u);

  // An answer naming another of the four counters than the one asked for moves neither.
  PlayerManager::Instance().wasUpdateCounters = false;
  const uint64_t hourly = StampOf("hourlyCounter");
  // If the name were believed, the hourly stamp would move from about 120 s ago to 30 s ago.
  Answer("coinsCounter", R"({"Counter":"hourlyCounter","Passed":30})");
  {
    std::lock_guard lock(mutex);
    answers.erase("hourlyCounter");  // only the misdirected answer can move the hourly stamp
  }
  counters->UpdateCounters();
  Settle();
  EXPECT_EQ(StampOf("hourlyCounter"), hourly);
  EXPECT_EQ(StampOf("coinsCounter"), coinsBefore);
}

TEST_F(CounterTest, AnswerAheadOfTheClockOrMissingCounterLeavesTheStamp) {
  Stamp("hourlyCounter", 10);
  Stamp("lifeCounter", 10);
  const uint64_t hourly = StampOf("hourlyCounter");
  const uint64_t life = StampOf("lifeCounter");
  // These answers go straight to the handler, without the network. With now() + 1 seconds passed
  // the start would lie before the epoch, and the unsigned stamp would wrap to a huge value; -1 is
  // the answer for a missing counter.
  counters->OnResponseSuccees(ResponseGetCounter{"hourlyCounter", static_cast<int32_t>(now() + 1), 0});
  counters->OnResponseSuccees(ResponseGetCounter{"lifeCounter", -1, 0});
  counters->OnResponseSuccees(ResponseSetCounter{"hourlyCounter", 9});
  EXPECT_EQ(StampOf("hourlyCounter"), hourly);
  EXPECT_EQ(StampOf("lifeCounter"), life);
  EXPECT_TRUE(PlayerManager::Instance().wasUpdateCounters);
}

TEST_F(CounterTest, ABackendFailureKeepsTheLocalStampsAndLetsTheMenuGoOn) {
  Stamp("hourlyCounter", 10);
  const uint64_t hourly = StampOf("hourlyCounter");
  counters->UpdateCounters();  // the stand-in answers 503 for every name it was not given
  Settle();
  EXPECT_EQ(StampOf("hourlyCounter"), hourly);
  EXPECT_TRUE(PlayerManager::Instance().wasUpdateCounters);
  EXPECT_TRUE(host.Logged("error getting counter", host::LogLevel::Error));

  // Removes the error logged above, which would otherwise still be found: a failed write must not
  // be reported as a failed read.
  host.ClearLog();
  counters->OnResponseError("HTTP error 503", 503, ResponseType::SetCounter);
  EXPECT_FALSE(host.Logged("error getting counter"));
}

TEST_F(CounterTest, LookupsAndFormatting) {
  EXPECT_EQ(CounterManager::FormattedCounter(1799), "29:59");
  EXPECT_EQ(CounterManager::FormattedCounter(86399), "23:59:59");
  // A value outside the four counters gives an empty name and -1 rather than an exception.
  const auto other = static_cast<Type>(7);
  EXPECT_EQ(CounterManager::CounterNameByType(Type::typeLife), "lifeCounter");
  EXPECT_EQ(CounterManager::CounterNameByType(other), "");
  EXPECT_EQ(counters->CounterByType(other), -1);
  EXPECT_EQ(CounterManager::CounterMaxByType(Type::typeDaily), 86399);
  EXPECT_EQ(CounterManager::CounterMaxByType(Type::typeCoins), counters->CoinsCounterMax());
  EXPECT_EQ(CounterManager::CounterMaxByType(Type::typeCoins), 60);
  EXPECT_EQ(CounterManager::CounterMaxByType(other), -1);
}

}  // namespace
}  // namespace vexa
