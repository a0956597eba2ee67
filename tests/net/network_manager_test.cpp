#include "net/network_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "backend_fixture.h"
#include "host/game_object.h"
#include "local_http_server.h"
#include "net/request_id.h"
#include "profile/profile_store.h"
#include "profile/statistics.h"
#include "profile/statistics_manager.h"
#include "profile/statistics_queue_file.h"

namespace vexa {
namespace {

using namespace std::chrono_literals;
using testing::BackendTest;
using testing::Replies;

// Reads a reply as the record type T. std::get throws when another record is held, and a failed
// Reply carries only a default response, so callers assert success first. The reference lives no
// longer than the reply.
template <class T>
const T& As(const testing::Reply& reply) {
  return std::get<T>(reply.response);
}

// Adds nothing to the fixture but a suite name; these tests use the real server that SetUp starts.
class NetworkManagerTest : public BackendTest {};

TEST_F(NetworkManagerTest, BackupIsRestoredByteForByteFromItsCode) {
  profile().userCreated = false;  // SaveProfile creates the backend user first
  // The name holds &, +, /, = and spaces, and Base64 text can itself contain +, / and =, so a slip
  // in escaping would show up in the comparison below.
  profile().playerName = "Jack & Jill +/=";
  profile().playerTokens = 4242;

  Replies saved;
  net().SaveProfile(saved.success(), saved.error());
  ASSERT_TRUE(RunUntil([&] { return !saved.calls.empty(); }));
  ASSERT_EQ(saved.calls.size(), 1u);
  ASSERT_TRUE(saved.calls[0].success) << saved.calls[0].error;
  // The text was taken once the user existed, so it carries the mark that it does.
  ASSERT_TRUE(profile().userCreated);
  const std::string backup = ProfileManager::Instance().ToBase64Profile();
  const std::string code = As<ResponseSaveProfile>(saved.calls[0]).SecretCode;
  ASSERT_FALSE(code.empty());

  Replies restored;
  net().GetProfile(restored.success(), restored.error(), code);
  ASSERT_TRUE(RunUntil([&] { return !restored.calls.empty(); }));
  ASSERT_TRUE(restored.calls[0].success) << restored.calls[0].error;
  // Compares the whole Base64 text, so a change to any stored field would be noticed, not only to
  // the two set above.
  EXPECT_EQ(As<ResponseGetProfile>(restored.calls[0]).Data, backup);

  // An unknown code is not an error: the call succeeds with empty Data, so a caller has to look at
  // Data to tell the two apart.
  Replies unknown;
  net().GetProfile(unknown.success(), unknown.error(), "no such code & more");
  ASSERT_TRUE(RunUntil([&] { return !unknown.calls.empty(); }));
  ASSERT_TRUE(unknown.calls[0].success) << unknown.calls[0].error;
  EXPECT_EQ(As<ResponseGetProfile>(unknown.calls[0]).Data, "");

  // Neither the code, the backup nor the shared offset reaches the log.
  for (const auto& line : host().logLines()) {
    EXPECT_EQ(line.text.find(code), std::string::npos) << line.text;
    // The first 24 characters are enough to find a backup that was logged only in shortened form.
    EXPECT_EQ(line.text.find(backup.substr(0, 24)), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(std::to_string(kOffset)), std::string::npos) << line.text;
  }
}

TEST_F(NetworkManagerTest, CountersAndUsersRoundTrip) {
  Replies user;
  net().CreateUser(user.success(), user.error());
  ASSERT_TRUE(RunUntil([&] { return !user.calls.empty(); }));
  ASSERT_TRUE(user.calls[0].success) << user.calls[0].error;
  EXPECT_FALSE(As<ResponseCreateUser>(user.calls[0]).UserID.empty());
  // Set by hand so that the counter calls below go straight out, without the step that first
  // creates a user.
  profile().userCreated = true;

  Replies set;
  // The last argument counts as time already passed: 100 here and the 20 seconds added below make
  // the 120 expected from GetCounter.
  net().SetCounter(set.success(), set.error(), "hourlyCounter", 100);
  ASSERT_TRUE(RunUntil([&] { return !set.calls.empty(); }));
  ASSERT_TRUE(set.calls[0].success) << set.calls[0].error;
  EXPECT_EQ(As<ResponseSetCounter>(set.calls[0]).Counter, "hourlyCounter");

  AdvanceClock(20);
  Replies got;
  net().GetCounter(got.success(), got.error(), "hourlyCounter");
  net().GetCounter(got.success(), got.error(), "neverSetCounter");
  // Both calls share one Replies and may be answered in either order, so the loop tells them apart
  // by the Counter name in the answer.
  ASSERT_TRUE(RunUntil([&] { return got.calls.size() == 2; }));
  for (const auto& reply : got.calls) {
    ASSERT_TRUE(reply.success) << reply.error;
    const auto& answer = As<ResponseGetCounter>(reply);
    // A counter that was never set still answers with success, and Passed -1 marks it.
    EXPECT_EQ(answer.Passed, answer.Counter == "hourlyCounter" ? 120 : -1) << answer.Counter;
  }
}

TEST_F(NetworkManagerTest, StatisticsAreAcceptedAndTheAnswerPassedThroughAsText) {
  profile().userCreated = false;  // the server knows no user yet: the checked call creates it
  Statistics stats;
  stats.leaderbordStats.weaponsLeaderbordStats.rifleKills = 20;
  stats.leaderbordStats.weaponsLeaderbordStats.rifleBulletsShot = 200;
  Replies sent;
  net().SaveStatistics(sent.success(), sent.error(), stats.Serialize());
  ASSERT_TRUE(RunUntil([&] { return !sent.calls.empty(); }));
  ASSERT_TRUE(sent.calls[0].success) << sent.calls[0].error;
  const std::string& document = As<ResponseSetStatistics>(sent.calls[0]).data;
  // The answer is kept as raw text, so a search for two section names is enough to show that the
  // server's document came through.
  EXPECT_NE(document.find("\"General Stats\""), std::string::npos) << document;
  EXPECT_NE(document.find("\"Leaderboards\""), std::string::npos) << document;
}

// A record leaves the queue file only after its sending has been counted. A crash in between can
// therefore send a record twice but does not lose it, and it must not bring back records counted
// earlier.
TEST_F(NetworkManagerTest, QueuedStatisticsReachTheServerAndAKillAfterItsAnswerRepeatsOnlyThatRecord) {
  profile().userCreated = false;
  StatisticsManager& statistics = StatisticsManager::Instance();
  // Starts a send and runs frames until its end is reported. The result in the callback is
  // ignored, because the tests below look at the queue instead.
  const auto sendAll = [&] {
    bool ended = false;
    statistics.SendStatistics([&](const std::optional<ResponseSetStatistics>&) { ended = true; });
    return RunUntil([&] { return ended; });
  };
  // Queues one record with the stage as its tag, so that a record read back later can be
  // recognised.
  const auto queue = [&](int stage) {
    statistics.currentStatistics.leaderbordStats.generalLeaderbordStats.currentStage = stage;
    statistics.SaveCurrentStatistics();
  };
  queue(1);
  queue(2);
  ASSERT_TRUE(sendAll());
  EXPECT_TRUE(profile().statisticsQueue.empty());
  // The process dies right after the server took record 3, before the game counted it off.
  queue(3);
  StatisticsQueueFile& file = ProfileManager::Instance().StatisticsQueue();
  // Makes the queue file stop just before it writes that record 3 was sent, which leaves the disk
  // as a killed process would.
  file.SetCrashPointForTests(StatisticsQueueFile::CrashPoint::BeforeSentCount);
  ASSERT_TRUE(sendAll());
  std::deque<Statistics> afterKill;
  // A second StatisticsQueueFile on the same directory reads what a restarted game would find on
  // disk, whatever the running game still holds in memory.
  ASSERT_TRUE(StatisticsQueueFile(file.file().parent_path()).Load(afterKill));
  ASSERT_EQ(afterKill.size(), 1u) << "1 and 2 are never posted again; 3 goes once more";
  EXPECT_EQ(afterKill[0].leaderbordStats.generalLeaderbordStats.currentStage, 3);
}

// Offline, each operation calls its error listener twice, both times with code 0. The texts depend
// on how far the call got: a checked operation without a user fails at the user step, the others
// at the connection check.
TEST_F(NetworkManagerTest, OfflineEveryOperationReportsTwoErrorsAndSendsNothing) {
  host().application().SetInternetReachability(host::Reachability::NotReachable);
  EXPECT_FALSE(net().CheckReachability());
  struct Case {
    const char* name;
    ResponseType type;
    std::function<void(Replies&)> call;
  };
  const std::vector<Case> cases = {
      {"CreateUser", ResponseType::CreateUser, [&](Replies& r) { net().CreateUser(r.success(), r.error()); }},
      {"GetProfile", ResponseType::GetProfile, [&](Replies& r) { net().GetProfile(r.success(), r.error(), "X"); }},
      {"SaveProfile", ResponseType::SaveProfile, [&](Replies& r) { net().SaveProfile(r.success(), r.error()); }},
      {"SetCounter", ResponseType::SetCounter, [&](Replies& r) { net().SetCounter(r.success(), r.error(), "c", 1); }},
      {"GetCounter", ResponseType::GetCounter, [&](Replies& r) { net().GetCounter(r.success(), r.error(), "c"); }},
      {"SaveStatistics", ResponseType::SetStatistics,
       [&](Replies& r) { net().SaveStatistics(r.success(), r.error(), "{}"); }},
  };
  for (bool userCreated : {true, false}) {
    profile().userCreated = userCreated;
    for (const auto& c : cases) {
      Replies replies;
      c.call(replies);
      // Runs a few frames before counting, so that a third, late report would also be seen.
      host().Frames(3);
      EXPECT_EQ(net().pendingRequests(), 0u) << c.name;
      ASSERT_EQ(replies.calls.size(), 2u) << c.name;
      // CreateUser and GetProfile work without a backend user, so they report the connection texts
      // even while userCreated is false.
      const bool checked = !userCreated && c.type != ResponseType::CreateUser && c.type != ResponseType::GetProfile;
      const char* first = checked ? "user not created" : "Check internet connection";
      const char* second = checked ? "user not created" : "No internet connection";
      EXPECT_EQ(replies.calls[0].error, first) << c.name;
      EXPECT_EQ(replies.calls[1].error, second) << c.name;
      for (const auto& reply : replies.calls) {
        EXPECT_FALSE(reply.success);
        EXPECT_EQ(reply.code, 0);
        // The type is that of the operation the caller asked for, even when the step that failed
        // was creating the user.
        EXPECT_EQ(reply.type, c.type) << c.name;
      }
    }
  }
}

TEST_F(NetworkManagerTest, ServerDownIsATransportErrorWithCodeZero) {
  // The address is taken while the server runs and used after it has stopped, so the request goes
  // to a port where this server no longer listens.
  const std::string url = server_->baseUrl();
  server_->Stop();
  ApplyBackend(url);
  Replies replies;
  net().CreateUser(replies.success(), replies.error());
  ASSERT_TRUE(RunUntil([&] { return !replies.calls.empty(); }));
  ASSERT_EQ(replies.calls.size(), 1u);
  EXPECT_FALSE(replies.calls[0].success);
  // Code 0 means that no HTTP status was ever received, in contrast to a refusal by the server.
  EXPECT_EQ(replies.calls[0].code, 0);
  EXPECT_EQ(replies.calls[0].type, ResponseType::CreateUser);
  EXPECT_FALSE(replies.calls[0].error.empty());
}

TEST_F(NetworkManagerTest, RealServerRefusesAWrongSignatureWithItsStatus) {
  net::NetworkSettings settings = net().settings();
  // The request id is a digest over the time less the offset, so a shift of 7 changes all of it,
  // while the server still computes with kOffset.
  settings.requestIdOffset = kOffset + 7;  // the server no longer recognises the game's requests
  net().ApplySettings(settings);
  Replies replies;
  net().CreateUser(replies.success(), replies.error());
  ASSERT_TRUE(RunUntil([&] { return !replies.calls.empty(); }));
  ASSERT_FALSE(replies.calls[0].success);
  // Any 4xx will do: the point is that the server's own status reaches the listener instead of the
  // 0 of a transport error.
  EXPECT_GE(replies.calls[0].code, 400);
  EXPECT_LT(replies.calls[0].code, 500);
}

// A stand-in backend for what the real one never does: wrong bodies, slow answers, recorded requests.
class StandInBackendTest : public BackendTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it creates the host and the manager. The manager points
    // at the real server until Serve() redirects it.
    BackendTest::SetUp();
    // The logger sees the requests of every route, so handlers need not record them. It runs on a
    // server thread, hence the lock.
    local.server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(mutex);
      paths.push_back(req.method + " " + req.path);
    });
  }
  // Call this after the routes are registered, as it starts the listening thread. The /base/ part
  // makes the tests notice an API path that is not resolved below the base path.
  void Serve(std::chrono::milliseconds totalTimeout = 10s) {
    local.Start();
    ApplyBackend(local.Url("/base/"), totalTimeout);
  }
  // Returns a copy made under the lock, so the caller can examine it while the server goes on
  // recording.
  std::vector<std::string> Paths() {
    std::lock_guard lock(mutex);
    return paths;
  }

  // Declared before the server so that they outlive its threads.
  std::mutex mutex;
  // One entry per request in the form "POST /base/api/v1/user/", without the query, oldest first.
  std::vector<std::string> paths;
  net::testing::LocalHttpServer local;
};

TEST_F(StandInBackendTest, ValuesWithReservedCharactersArriveAsOneValue) {
  std::string secretCode, secretCount, leaderboards, userId, offset;
  local.server.Get("/base/api/v1/user/profile/", [&](const httplib::Request& req, httplib::Response& res) {
    secretCode = req.get_param_value("SecretCode");
    // The code sent below contains "&SecretCode=". Unescaped, it would arrive as two parameters,
    // so the count has to be 1 as well as the value being right.
    secretCount = std::to_string(req.params.size());
    res.set_content(R"({"Data":"AAEC"})", "application/json");
  });
  local.server.Post("/base/api/v1/leaderboard/", [&](const httplib::Request& req, httplib::Response& res) {
    leaderboards = req.get_param_value("Leaderboards");
    res.set_content("plain text, not JSON & not parsed", "text/plain");
  });
  local.server.Post("/base/api/v1/counter/", [&](const httplib::Request& req, httplib::Response& res) {
    offset = req.get_param_value("Offset");
    res.set_content(R"({"Counter":"lifeCounter","SetOn":17})", "application/json");
  });
  Serve();
  profile().userCreated = true;

  Replies replies;
  net().GetProfile(replies.success(), replies.error(), "ab c&SecretCode=x+y");
  const std::string text = R"({"a":"b&c=d +/%"})";
  net().SaveStatistics(replies.success(), replies.error(), text);
  net().SetCounter(replies.success(), replies.error(), "lifeCounter", -5);
  ASSERT_TRUE(RunUntil([&] { return replies.calls.size() == 3; }));
  for (const auto& r : replies.calls) EXPECT_TRUE(r.success) << r.error;
  EXPECT_EQ(secretCode, "ab c&SecretCode=x+y");
  EXPECT_EQ(secretCount, "1");
  EXPECT_EQ(leaderboards, text);
  EXPECT_EQ(offset, "-5");
  for (const auto& r : replies.calls) {
    // The three answers may come in any order, so the statistics reply is found by the record it
    // holds and not by its position.
    if (auto* stats = std::get_if<ResponseSetStatistics>(&r.response)) {
      EXPECT_EQ(stats->data, "plain text, not JSON & not parsed");
    }
  }
}

TEST_F(StandInBackendTest, CheckedOperationCreatesTheUserFirstAndStopsWhenThatFails) {
  // Atomic because the test flips it while the handler may read it on a server thread.
  std::atomic<bool> userWorks = true;
  local.server.Post("/base/api/v1/user/", [&](const httplib::Request&, httplib::Response& res) {
    if (userWorks) {
      res.set_content(R"({"UserID":"u1"})", "application/json");
    } else {
      // Without a Retry-After header this 503 is final, so the failure below is reported without a
      // repeat.
      res.status = 503;
      res.set_content("busy", "text/plain");
    }
  });
  // Read through a content reader: the library refuses form bodies over 8 KiB before any plain handler.
  local.server.Post("/base/api/v1/user/profile/",
                    [&](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& read) {
                      std::string body;
                      read([&](const char* data, size_t length) {
                        body.append(data, length);
                        return true;
                      });
                      // The reader hands over the form undecoded, so the test looks at the raw
                      // start of the body. rfind with position 0 is a starts-with check. Any other
                      // body gets "{}", which holds no SecretCode and fails the comparison below.
                      res.set_content(body.rfind("Profile=", 0) == 0 ? R"({"SecretCode":"ABCD"})" : "{}",
                                      "application/json");
                    });
  Serve();
  profile().userCreated = false;

  Replies replies;
  net().SaveProfile(replies.success(), replies.error());
  ASSERT_TRUE(RunUntil([&] { return !replies.calls.empty(); }));
  ASSERT_TRUE(replies.calls[0].success) << replies.calls[0].error;
  EXPECT_EQ(As<ResponseSaveProfile>(replies.calls[0]).SecretCode, "ABCD");
  EXPECT_EQ(Paths(), (std::vector<std::string>{"POST /base/api/v1/user/", "POST /base/api/v1/user/profile/"}));
  // The user made on the way is remembered and kept: the next checked call goes straight to work.
  EXPECT_TRUE(profile().userCreated);
  host().Frames(1);
  // Reads the file and not the live profile, which shows that the mark was written to disk within
  // the frame just run.
  EXPECT_TRUE(ProfileStore::ReadProfileFile(ProfileManager::Instance().profileFileName()).userCreated);
  Replies again;
  net().SaveProfile(again.success(), again.error());
  ASSERT_TRUE(RunUntil([&] { return !again.calls.empty(); }));
  // Two requests for the first save plus one for this save make 3; a repeated user request would
  // make it 4.
  EXPECT_EQ(Paths().size(), 3u);
  EXPECT_EQ(Paths().back(), "POST /base/api/v1/user/profile/");

  profile().userCreated = false;
  userWorks = false;
  Replies failed;
  net().SaveProfile(failed.success(), failed.error());
  ASSERT_TRUE(RunUntil([&] { return !failed.calls.empty(); }));
  // Extra frames would bring out a second report. Online, a failed user step is reported once,
  // unlike the offline case with its two errors.
  host().Frames(5);
  ASSERT_EQ(failed.calls.size(), 1u);
  EXPECT_EQ(failed.calls[0].error, "user not created");
  // The 503 belongs to the hidden user request and is not passed on: the caller sees code 0 and
  // the type of its own call.
  EXPECT_EQ(failed.calls[0].code, 0);
  EXPECT_EQ(failed.calls[0].type, ResponseType::SaveProfile);
  EXPECT_EQ(Paths().size(), 4u);  // the profile was not posted
  EXPECT_FALSE(profile().userCreated);
}

// Covers three kinds of failure at once: an answer that arrives but cannot be parsed, an error
// status, and no answer in time. Each call has its own Replies because they run side by side.
TEST_F(StandInBackendTest, BadAnswersReachTheErrorListener) {
  local.server.Post("/base/api/v1/user/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>maintenance</html>", "text/html");
  });
  local.server.Get("/base/api/v1/counter/", [](const httplib::Request& req, httplib::Response& res) {
    // 800 ms is far over the 300 ms total limit given to Serve, so this request times out while
    // the "fast" one is answered.
    if (req.get_param_value("Counter") == "slow") std::this_thread::sleep_for(800ms);
    res.status = 404;
    // The line break and header-like text in the body check that the server's words are put on one
    // line before they reach the listener.
    res.set_content("unknown user\r\nX-Forged: 1", "text/plain");
  });
  Serve(300ms);
  profile().userCreated = true;

  Replies notJson, status, slow;
  net().CreateUser(notJson.success(), notJson.error());
  net().GetCounter(status.success(), status.error(), "fast");
  net().GetCounter(slow.success(), slow.error(), "slow");
  ASSERT_TRUE(RunUntil([&] { return !notJson.calls.empty() && !status.calls.empty() && !slow.calls.empty(); }));

  ASSERT_FALSE(notJson.calls[0].success);
  // The HTTP exchange itself worked, so the code stays 200 and only the text tells of the parsing
  // failure.
  EXPECT_EQ(notJson.calls[0].code, 200);
  EXPECT_EQ(notJson.calls[0].type, ResponseType::CreateUser);
  EXPECT_NE(notJson.calls[0].error.find("not JSON"), std::string::npos) << notJson.calls[0].error;

  ASSERT_FALSE(status.calls[0].success);
  EXPECT_EQ(status.calls[0].code, 404);
  EXPECT_EQ(status.calls[0].type, ResponseType::GetCounter);
  EXPECT_NE(status.calls[0].error.find("unknown user"), std::string::npos);
  EXPECT_EQ(status.calls[0].error.find('\n'), std::string::npos);

  ASSERT_FALSE(slow.calls[0].success);
  // A timeout has no status to pass on, so it is told from other transport errors by its text
  // alone.
  EXPECT_EQ(slow.calls[0].code, 0);
  EXPECT_NE(slow.calls[0].error.find("timed out"), std::string::npos) << slow.calls[0].error;
  host().Frames(3);
  for (auto* r : {&notJson, &status, &slow}) EXPECT_EQ(r->calls.size(), 1u);
}

// A busy backend (503 with Retry-After) is waited for, not reported: the request goes again after
// the time it names, a few times at most, and a wait beyond reason is reported at once.
TEST_F(StandInBackendTest, ABusyAnswerIsRetriedAfterTheWaitItNames) {
  struct Case {
    const char* what;
    int busyAnswers;         // before a 200
    const char* retryAfter;  // "" sends none
    bool succeeds;
    // Counts every request including the first: two busy answers and the served one make 3, and a
    // backend that stays busy sees the first request plus kBusyRetries.
    int requests;
  };
  const Case cases[] = {
      {"busy twice, then served", 2, "1", true, 3},
      {"busy for good", 100, "1", false, 1 + NetworkManager::kBusyRetries},
      {"a wait beyond reason", 100, "3600", false, 1},
      {"no wait named", 100, "", false, 1},
  };
  std::atomic<int> busyLeft = 0;
  std::string retryAfter;
  std::mutex caseMutex;
  local.server.Get("/base/api/v1/counter/", [&](const httplib::Request&, httplib::Response& res) {
    // fetch_sub returns the count before the subtraction. Starting from 2, the first two requests
    // see 2 and 1 and get a 503, and the third sees 0 and is served. The count may go below zero,
    // as each case sets it anew.
    if (busyLeft.fetch_sub(1) > 0) {
      res.status = 503;
      std::lock_guard lock(caseMutex);
      if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
      res.set_content("too many connections, retry", "text/plain");
      return;
    }
    res.set_content(R"({"Counter":"hourlyCounter","SetOn":17})", "application/json");
  });
  Serve();
  profile().userCreated = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    busyLeft = c.busyAnswers;
    {
      // The handler reads this string on a server thread, and assigning a std::string is not
      // atomic, so both sides take the lock.
      std::lock_guard lock(caseMutex);
      retryAfter = c.retryAfter;
    }
    // The recorded paths pile up over the cases, so each case counts from where the last one
    // ended.
    const std::size_t before = Paths().size();
    Replies replies;
    net().GetCounter(replies.success(), replies.error(), "hourlyCounter");
    // Half the named second later the request has gone once only, and nobody was told anything.
    ASSERT_TRUE(RunUntil([&] { return Paths().size() > before; }));
    // The sleeps add up to about 90 ms, well inside the one-second wait, so a repeat seen here
    // would have been sent too early.
    for (int i = 0; i < 30; ++i) {
      host().Frames(1);
      std::this_thread::sleep_for(3ms);
    }
    // Only cases that repeat are still silent at this point. The other two give up on the first
    // answer and may already have reported.
    if (c.requests > 1) {
      EXPECT_EQ(Paths().size(), before + 1);
      EXPECT_TRUE(replies.calls.empty());
    }
    // Allows more than the usual ten seconds, since each repeat first waits a full second.
    ASSERT_TRUE(RunUntil([&] { return !replies.calls.empty(); }, 20s));
    EXPECT_EQ(replies.calls[0].success, c.succeeds) << replies.calls[0].error;
    if (!c.succeeds) {
      EXPECT_EQ(replies.calls[0].code, 503);
    }
    // The exact total shows both that the repeats stop at their limit and that a missing or far
    // too long wait leads to none.
    EXPECT_EQ(Paths().size(), before + static_cast<std::size_t>(c.requests));
    host().Frames(3);
    EXPECT_EQ(replies.calls.size(), 1u);
  }
}

// The real backend over its per-address share answers busy; the game's request waits and gets
// through once the other connection is gone.
TEST_F(NetworkManagerTest, TheRealBackendsBusyAnswerIsWaitedOut) {
  // The server from SetUp is stopped and replaced by one with a tighter limit and its own
  // database. The new server has a new address, so ApplyBackend must follow.
  server_->Stop();
  server::ServerConfig config;
  config.db = host().tempDir() / "busy.db";
  config.requestOffset = kOffset;
  config.maxConnectionsPerAddress = 1;
  config.busyRequestTimeLimit = 200ms;
  config.clock = [this] { return now_.load(); };
  config.log = [](const std::string&) {};
  server_ = std::make_unique<server::BackendServer>(config);
  ASSERT_TRUE(server_->Start()) << server_->error();
  ApplyBackend(server_->baseUrl());

  // Another connection from the game's own address holds the one place.
  httplib::Client other("127.0.0.1", server_->port());
  other.set_keep_alive(true);
  // True for any HTTP answer, whatever its status. Keep-alive then leaves the connection open, and
  // that open connection is what uses up the limit of one.
  ASSERT_TRUE(other.Get("/nothing"));
  Replies replies;
  net().CreateUser(replies.success(), replies.error());
  for (int i = 0; i < 40; ++i) {  // well past the busy answer, short of its one-second wait
    host().Frames(1);
    std::this_thread::sleep_for(5ms);
  }
  // Still empty although the server is full: the busy answer must not reach the listener as an
  // error.
  EXPECT_TRUE(replies.calls.empty());
  // Closes the kept connection and so frees the place before the request is sent again.
  other.stop();
  ASSERT_TRUE(RunUntil([&] { return !replies.calls.empty(); }));
  EXPECT_TRUE(replies.calls[0].success) << replies.calls[0].error;
}

// Checks the requests as built and then one as received. The position of extra headers differs: a
// GET puts them last, while a POST puts them right after X-Request-DateTime.
TEST_F(StandInBackendTest, HeadersFollowTheProtocolOrderAndSignTheRequest) {
  local.server.Get("/base/api/v1/counter/", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_content(R"({"Counter":"c","Passed":3})", "application/json");
    EXPECT_EQ(req.get_header_value("X-Game-ID"), "vexa");
    EXPECT_EQ(req.get_header_value("X-Build-Version"), "test-build");
    EXPECT_EQ(req.get_header_value("X-User-ID"), host().application().deviceUniqueIdentifier());
  });
  Serve();
  // The test host's clock moves only when it is set, so this value is also the time the requests
  // below are signed with, and the id can be computed again exactly.
  const int64_t now = host().clock().NowUnixSeconds();
  // Reduces a request to its header names in sending order, so the order can be compared as a
  // whole.
  auto names = [](const net::HttpRequest& r) {
    std::vector<std::string> out;
    for (const auto& [name, value] : r.headers) out.push_back(name);
    return out;
  };
  const auto get = net().BuildGetRequest("api/v1/counter/", {{"Counter", "a b"}}, {{"X-Extra", "1"}});
  // The same value "a b" is escaped by two rules: %20 in this URL and + in the form body of the
  // POST below.
  EXPECT_EQ(get.url, local.Url("/base/api/v1/counter/?Counter=a%20b"));
  EXPECT_EQ(names(get), (std::vector<std::string>{"X-Request-ID", "X-Request-DateTime", "X-Game-ID", "X-User-ID",
                                                   "X-Build-Version", "X-Extra"}));
  // Read by position, which relies on the order just checked. The id must be made from the same
  // second that the date header names.
  EXPECT_EQ(get.headers[0].second, net::RequestId::Make("vexa", now, kOffset));
  EXPECT_EQ(get.headers[1].second, std::to_string(now));

  const auto post = net().BuildPostRequest("api/v1/counter/", {{"Counter", "a b"}, {"Offset", "0"}}, {{"X-Extra", "1"}});
  EXPECT_EQ(post.body, "Counter=a+b&Offset=0");
  EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(names(post), (std::vector<std::string>{"X-Request-ID", "X-Request-DateTime", "X-Extra", "X-Game-ID",
                                                    "X-User-ID", "X-Build-Version"}));

  profile().userCreated = true;
  Replies replies;
  net().GetCounter(replies.success(), replies.error(), "c");
  ASSERT_TRUE(RunUntil([&] { return !replies.calls.empty(); }));
  EXPECT_TRUE(replies.calls[0].success) << replies.calls[0].error;
}

// A label in the settings wins. When that is empty, the one in ProfileManager is sent, and
// clearing that as well yields an empty header value, not the default again.
TEST_F(StandInBackendTest, TheBuildLabelIsTheProjectVersionUnlessSetAndIsSentWhenEmpty) {
  std::vector<std::pair<bool, std::string>> seen;
  local.server.Post("/base/api/v1/user/", [&](const httplib::Request& req, httplib::Response& res) {
    // Presence is recorded beside the value because get_header_value gives an empty string for a
    // missing header too.
    seen.emplace_back(req.has_header("X-Build-Version"), req.get_header_value("X-Build-Version"));
    res.set_content(R"({"UserID":"u"})", "application/json");
  });
  Serve();
  // Builds a request without sending it and returns its label. "<absent>" keeps a missing header
  // apart from an empty one.
  auto label = [this] {
    for (const auto& [name, value] : net().BuildPostRequest("api/v1/user/", {}).headers) {
      if (name == "X-Build-Version") return value;
    }
    return std::string("<absent>");
  };
  EXPECT_EQ(label(), "test-build");  // the settings name one
  net::NetworkSettings settings = net().settings();
  settings.buildVersion.clear();
  net().ApplySettings(settings);
  // With an empty default the next comparison could not tell the default label from no label at
  // all.
  ASSERT_FALSE(BackendAccount::kDefaultBuildLabel.empty());
  EXPECT_EQ(label(), std::string(BackendAccount::kDefaultBuildLabel));  // the project's version
  ProfileManager::Instance().buildVersion = "2.0-rc";
  EXPECT_EQ(label(), "2.0-rc");

  Replies replies;
  net().CreateUser(replies.success(), replies.error());
  ASSERT_TRUE(RunUntil([&] { return !replies.calls.empty(); }));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].first);
  EXPECT_EQ(seen[0].second, "2.0-rc");
  // No label at all is still a header, with an empty value (the transport test shows it on the wire).
  ProfileManager::Instance().buildVersion.reset();
  EXPECT_EQ(label(), "");
}

TEST_F(StandInBackendTest, AnOddFieldInTheUserAnswerDoesNotFailTheCheckedCall) {
  local.server.Post("/base/api/v1/user/", [](const httplib::Request&, httplib::Response& res) {
    // A numeric UserID counts as a missing field, so the record comes back with the id empty but
    // still as a success. That is enough for the checked call to go on to its counter request.
    res.set_content(R"({"UserID": 123})", "application/json");
  });
  local.server.Get("/base/api/v1/counter/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"Counter":"c","Passed":3})", "application/json");
  });
  Serve();
  profile().userCreated = false;
  Replies replies;
  net().GetCounter(replies.success(), replies.error(), "c");
  ASSERT_TRUE(RunUntil([&] { return !replies.calls.empty(); }));
  ASSERT_TRUE(replies.calls[0].success) << replies.calls[0].error;
  EXPECT_EQ(As<ResponseGetCounter>(replies.calls[0]).Passed, 3);
}

TEST_F(StandInBackendTest, ListenersOfDestroyedOwnersAreNeverCalled) {
  local.server.Post("/base/api/v1/user/", [](const httplib::Request&, httplib::Response& res) {
    // The delay keeps both requests under way while the owner is destroyed below.
    std::this_thread::sleep_for(50ms);
    res.set_content(R"({"UserID":"u1"})", "application/json");
  });
  Serve();
  auto& ownerObject = host::GameObject::Create("owner");
  auto& owner = ownerObject.AddComponent<host::Behaviour>();
  Replies owned, free;
  // The third argument ties the listeners to a component. Once that is destroyed they are dropped,
  // while the call without an owner is still answered.
  net().CreateUser(owned.success(), owned.error(), &owner);
  net().CreateUser(free.success(), free.error());
  host::GameObject::Destroy(ownerObject);
  // Waits for both requests to finish. Otherwise an empty owned.calls could just mean that its
  // answer had not come yet.
  ASSERT_TRUE(RunUntil([&] { return !free.calls.empty() && net().pendingRequests() == 0; }));
  host().Frames(3);
  EXPECT_TRUE(owned.calls.empty());
  EXPECT_TRUE(free.calls[0].success);

  // At exit the manager cancels what is still running: each live listener hears it once.
  Replies pending;
  net().CreateUser(pending.success(), pending.error());
  // No frames run after this, so the cancellation has to be reported during Shutdown itself.
  host_->Shutdown();
  ASSERT_EQ(pending.calls.size(), 1u);
  EXPECT_EQ(pending.calls[0].error, "request cancelled");
  EXPECT_EQ(pending.calls[0].code, 0);
}

// A refused address replaces the working one from SetUp instead of leaving it in force: the
// manager logs the reason, counts as not configured and answers each call here with an error.
TEST_F(StandInBackendTest, AnAddressThatIsNotHttpsOrLoopbackIsRefused) {
  ApplyBackend("http://backend.example.com/");
  EXPECT_FALSE(net().configured());
  EXPECT_TRUE(host().Logged("plain http is only allowed to a loopback host"));
  Replies replies;
  net().CreateUser(replies.success(), replies.error());
  host().Frames(2);
  ASSERT_EQ(replies.calls.size(), 1u);
  EXPECT_EQ(replies.calls[0].error, "backend not configured");
  EXPECT_EQ(replies.calls[0].code, 0);
}

}  // namespace
}  // namespace vexa

namespace vexa {
namespace {

// The real server over TLS: a certificate is accepted only when a trusted authority signed it and
// it names the host that was dialled.
class TlsBackendTest : public BackendTest {
 protected:
  void SetUp() override {}  // each case starts its own server

  // Repeats the start-up of BackendTest with a certificate and key that share the given name. The
  // backend settings are left out, because the authority to trust differs from call to call.
  void StartTls(const std::string& name) {
    now_ = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    host::TestHostOptions options;
    options.startUnixSeconds = now_;
    host_ = std::make_unique<host::TestHost>(options);
    server::ServerConfig config;
    config.db = host_->tempDir() / "backend.db";
    config.requestOffset = kOffset;
    config.clock = [this] { return now_.load(); };
    config.log = [](const std::string&) {};
    const std::string dir = std::string(VEXA_FIXTURES_DIR) + "/net/tls/";
    config.tlsCert = dir + name + ".crt";
    config.tlsKey = dir + name + ".key";
    server_ = std::make_unique<server::BackendServer>(config);
    ASSERT_TRUE(server_->Start()) << server_->error();
    // Makes sure the server really speaks TLS, so that a refusal in these tests comes from the
    // certificate.
    ASSERT_TRUE(server_->tls());
    GameData::Instance();
    host_->Frames(1);
    ProfileManager::Instance();
    host_->Frames(1);
  }

  // Applies fresh settings that trust only the given file, then makes one call and returns its
  // outcome, so one test can try several trust files on the same server.
  Replies CreateUserTrusting(const std::string& caFile) {
    net::NetworkSettings settings;
    settings.baseURL = "https://127.0.0.1:" + std::to_string(server_->port()) + "/";
    settings.requestIdOffset = kOffset;
    settings.transport.caBundlePath = caFile;
    net().ApplySettings(settings);
    Replies replies;
    net().CreateUser(replies.success(), replies.error());
    // The listeners point at the local replies, so the answer is awaited before the object is
    // returned. ASSERT cannot be used here, as it needs a function returning void.
    EXPECT_TRUE(RunUntil([&] { return !replies.calls.empty(); }));
    return replies;
  }
};

TEST_F(TlsBackendTest, TrustedCertificateForTheDialledAddressIsAccepted) {
  StartTls("loopback");
  const std::string dir = std::string(VEXA_FIXTURES_DIR) + "/net/tls/";
  auto trusted = CreateUserTrusting(dir + "loopback.crt");
  ASSERT_EQ(trusted.calls.size(), 1u);
  EXPECT_TRUE(trusted.calls[0].success) << trusted.calls[0].error;

  auto untrusted = CreateUserTrusting(dir + "other-host.crt");  // self-signed, not vouched for
  ASSERT_EQ(untrusted.calls.size(), 1u);
  EXPECT_FALSE(untrusted.calls[0].success);
  // The handshake fails before any HTTP is exchanged, so the refusal looks like a transport error
  // with code 0.
  EXPECT_EQ(untrusted.calls[0].code, 0);
}

// The counterpart to the test above: here the certificate itself is trusted, so only the check of
// the host name is left to refuse it.
TEST_F(TlsBackendTest, TrustedCertificateForAnotherHostIsRefused) {
  StartTls("other-host");
  auto replies = CreateUserTrusting(std::string(VEXA_FIXTURES_DIR) + "/net/tls/other-host.crt");
  ASSERT_EQ(replies.calls.size(), 1u);
  EXPECT_FALSE(replies.calls[0].success);
  EXPECT_EQ(replies.calls[0].code, 0);
}

}  // namespace
}  // namespace vexa

#include "profile/counter_manager.h"
#include "profile/player_manager.h"

namespace vexa {
namespace {

// Follows a counter from the game to the backend and back: starting it writes to the server, and
// after the local stamp is gone, UpdateCounters rebuilds it from the time the server says has
// passed.
TEST_F(NetworkManagerTest, CounterStartsAreMirroredAndReadBackFromTheRealServer) {
  profile().userCreated = false;  // the first write creates the backend user
  auto& counters = host::GameObject::Create("counters").AddComponent<CounterManager>();
  counters.StartCounter(CounterManager::CounterType::typeHourly);
  // Waits until the user creation and the counter write are both done, so the server holds the
  // start before the clock moves.
  ASSERT_TRUE(RunUntil([&] { return net().pendingRequests() == 0; }));

  // The local stamp is lost (another device, a restored profile): the backend's clock wins.
  profile().counters.erase("hourlyCounter");
  AdvanceClock(120);
  counters.UpdateCounters();
  // Both conditions are needed: the flag says the update has been carried out, and the empty queue
  // that no request is still to be answered.
  ASSERT_TRUE(RunUntil([&] { return PlayerManager::Instance().wasUpdateCounters && net().pendingRequests() == 0; }));
  // The rebuilt stamp is now less the 120 seconds passed, which is the moment the counter was
  // first started.
  EXPECT_EQ(profile().counters.at("hourlyCounter"), static_cast<uint64_t>(now_.load()) - 120);
  // The hourly counter gives the seconds left, counting down from 3599, so 3479 remain after 120
  // seconds.
  EXPECT_EQ(counters.HourlyCounter(), 3599 - 120);
  EXPECT_FALSE(host().Logged("error getting counter"));
}

}  // namespace
}  // namespace vexa
