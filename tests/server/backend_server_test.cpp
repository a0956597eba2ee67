// The endpoints' main paths against the real server: users, backups, counters, leaderboards.
#include <fstream>
#include <latch>
#include <random>
#include <regex>
#include <thread>

#include "server/leaderboard_statistics.h"
#include "tests/server/server_test_support.h"

namespace vexa::server::test {
namespace {

using Backend = ServerFixture;

TEST_F(Backend, CreatingAKnownDeviceAgainKeepsOneUser) {
  for (int i = 0; i < 2; ++i) {
    auto doc = Json(Post("/api/v1/user/", {{"UserID", "device-1"}}));
    EXPECT_EQ(doc["UserID"], "device-1");
  }
  // Also without the trailing slash.
  EXPECT_EQ(Json(Post("/api/v1/user", {{"UserID", "device-1"}}))["UserID"], "device-1");
  EXPECT_EQ(CountRows(config_.db).users, 1);
}

TEST_F(Backend, BackupIsRestoredByteForByteFromItsCodeTypedLoosely) {
  CreateUser("device-1");
  const std::string profile = BackupText(3);
  auto saved = Json(Post("/api/v1/user/profile/", {{"Profile", profile}}));
  const std::string code = saved["SecretCode"];
  EXPECT_TRUE(std::regex_match(code, std::regex("[0-9A-HJKMNP-TV-Z]{5}-[0-9A-HJKMNP-TV-Z]{5}-[0-9A-HJKMNP-TV-Z]{5}")))
      << code;

  // What a player might type back: lower case, spaces for dashes, O for 0 and I for 1.
  std::string typed;
  for (char c : code) {
    typed += c == '-' ? ' ' : c == '0' ? 'o' : c == '1' ? 'i' : static_cast<char>(std::tolower(c));
  }
  for (const std::string& asked : {code, typed, " " + typed + " "}) {
    EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + Encode(asked), "another-device"))["Data"], profile)
        << asked;
  }

  // Each backup gets a code of its own; the code is kept only as a digest.
  auto second = Json(Post("/api/v1/user/profile/", {{"Profile", BackupText(4)}}));
  EXPECT_NE(second["SecretCode"], code);
  EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + Encode(second["SecretCode"])))["Data"], BackupText(4));
  EXPECT_EQ(CountRows(config_.db).backups, 2);
  std::ifstream file(config_.db, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find(code), std::string::npos);

  // Neither the code nor the profile ever reaches the log.
  const std::string log = Log();
  EXPECT_NE(log.find("GET /api/v1/user/profile/ 200"), std::string::npos) << log;
  EXPECT_EQ(log.find(code), std::string::npos) << log;
  EXPECT_EQ(log.find(code.substr(0, 5)), std::string::npos) << log;
  EXPECT_EQ(log.find(profile.substr(0, 12)), std::string::npos) << log;
}

// Real backups run to tens of KiB and more; the form is read by the server itself, up to its cap.
TEST_F(Backend, LargeBackupsAreKeptUpToTheBodyCap) {
  const std::string large = BackupText(9, 300);
  ASSERT_GT(large.size(), 64u << 10);
  // Exactly the cap is accepted; one byte more is refused, declared up front or sent in chunks.
  const std::string atCap = FormBody({{"Profile", large}});  // "+", "/" and "=" travel percent-encoded
  config_.maxBodyBytes = atCap.size();
  Restart();
  CreateUser("device-1");
  auto accepted = Post("/api/v1/user/profile/", atCap, Signed());
  ASSERT_TRUE(accepted);
  ASSERT_EQ(accepted->status, 200) << accepted->body;
  const std::string code = Json(accepted)["SecretCode"];
  EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + code, "another-device"))["Data"], large);
  const TableCounts before = CountRows(config_.db);

  const std::string over = atCap + "&";
  auto declared = Post("/api/v1/user/profile/", over, Signed());
  ASSERT_TRUE(declared);
  EXPECT_EQ(declared->status, 413) << declared->body;
  auto chunked = client_->Post(
      "/api/v1/user/profile/", Signed(),
      [&](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= over.size()) {
          sink.done();
        } else if (!sink.write(over.data() + offset, std::min<std::size_t>(64u << 10, over.size() - offset))) {
          return false;
        }
        return true;
      },
      "application/x-www-form-urlencoded");
  // The server may hang up before the whole body is sent; an answer, when one arrives, is 413.
  if (chunked) {
    EXPECT_EQ(chunked->status, 413) << chunked->body;
  }
  EXPECT_EQ(CountRows(config_.db), before);
  // The same client goes on working after the refusals.
  EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + code))["Data"], large);
}

// One device cannot pile up backups: the newest few stay, older codes answer as unknown, and
// other players' backups are untouched.
TEST_F(Backend, EachUserKeepsOnlyItsNewestBackups) {
  CreateUser("device-1");
  CreateUser("device-2");
  const std::string others = Json(Post("/api/v1/user/profile/", {{"Profile", BackupText(50)}}, "device-2"))["SecretCode"];
  const int kept = config_.keptBackupsPerUser;
  std::vector<std::string> codes;
  for (int i = 0; i < kept + 2; ++i) {
    now_ += config_.backupUploadsPerUser.refillSeconds;  // within the upload pace
    codes.push_back(Json(Post("/api/v1/user/profile/", {{"Profile", BackupText(i + 1)}}))["SecretCode"]);
  }
  for (int i = 0; i < kept + 2; ++i) {
    const std::string expected = i < 2 ? "" : BackupText(i + 1);
    EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + codes[i]))["Data"], expected) << i;
  }
  EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + others))["Data"], BackupText(50));
  EXPECT_EQ(CountRows(config_.db).backups, kept + 1);
}

TEST_F(Backend, BackupUploadsArePacedPerUserAndPerAddress) {
  config_.backupUploadsPerUser = {3, 60};
  config_.backupUploadsPerAddress = {5, 10};
  Restart();
  for (const char* d : {"device-1", "device-2", "device-3"}) CreateUser(d);
  auto save = [&](const std::string& device) { return Post("/api/v1/user/profile/", {{"Profile", BackupText()}}, device); };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Json(save("device-1")).count("SecretCode"), 1u);
  auto paced = save("device-1");
  ASSERT_TRUE(paced);
  EXPECT_EQ(paced->status, 429);
  EXPECT_EQ(paced->get_header_value("Retry-After"), "60");
  // The same address under other device ids: two more fit its bucket, then it waits too.
  EXPECT_EQ(save("device-2")->status, 200);
  EXPECT_EQ(save("device-3")->status, 200);
  auto address = save("device-3");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->status, 429);
  EXPECT_EQ(address->get_header_value("Retry-After"), "10");
  EXPECT_EQ(CountRows(config_.db).backups, 5);
  // Time refills both.
  now_ += 60;
  EXPECT_EQ(save("device-1")->status, 200);
}

// Open connections hold a worker each even while idle; more clients than workers must take turns
// well within their own time-out rather than wait out each other's idle connections.
TEST_F(Backend, MoreKeptAliveClientsThanWorkersAreAllServed) {
  config_.threads = 2;
  Restart();
  constexpr int kClients = 4;
  for (int i = 0; i < kClients; ++i) CreateUser("player-" + std::to_string(i));
  std::latch finished(kClients);
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&, i] {
      httplib::Client c("127.0.0.1", server_->port());
      c.set_keep_alive(true);
      c.set_read_timeout(4, 0);
      const std::string device = "player-" + std::to_string(i);
      for (int k = 0; k < 3; ++k) {
        auto r = c.Get(("/api/v1/counter/?Counter=c" + std::to_string(k)).c_str(), Signed(device));
        if (r && r->status == 200) ++ok;
      }
      // Keep the connection open until everyone is done, as a running game would.
      finished.arrive_and_wait();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok, kClients * 3);
}

TEST_F(Backend, UnknownOrOddCodesAnswerEmptyData) {
  for (const std::string code : {"AAAAA-AAAAA-AAAAA", "AB CD&EF", "x' OR '1'='1", "UUUUU-UUUUU-UUUUU"}) {
    auto r = Get("/api/v1/user/profile/?SecretCode=" + Encode(code));
    EXPECT_EQ(Json(r)["Data"], "") << code;
  }
}

TEST_F(Backend, BackupsSurviveARestart) {
  CreateUser("device-1");
  const std::string code = Json(Post("/api/v1/user/profile/", {{"Profile", BackupText(5)}}))["SecretCode"];
  Restart();
  EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + code))["Data"], BackupText(5));
}

TEST_F(Backend, CountersRunOnTheServersClockPerUser) {
  CreateUser("device-1");
  CreateUser("device-2");
  auto set = Json(Post("/api/v1/counter/", {{"Counter", "hourlyCounter"}, {"Offset", "50"}}));
  EXPECT_EQ(set["Counter"], "hourlyCounter");
  EXPECT_EQ(set["SetOn"], kStart - 50);

  now_ += 70;
  auto got = Json(Get("/api/v1/counter/?Counter=hourlyCounter"));
  EXPECT_EQ(got["Counter"], "hourlyCounter");
  EXPECT_EQ(got["Passed"], 120);
  EXPECT_EQ(got["SetOn"], kStart - 50);

  // Restarting a counter replaces its stamp.
  Json(Post("/api/v1/counter/", {{"Counter", "hourlyCounter"}, {"Offset", "0"}}));
  now_ += 5;
  EXPECT_EQ(Json(Get("/api/v1/counter/?Counter=hourlyCounter"))["Passed"], 5);

  EXPECT_EQ(Json(Get("/api/v1/counter/?Counter=dailyCounter"))["Passed"], -1);
  EXPECT_EQ(Json(Get("/api/v1/counter/?Counter=hourlyCounter", "device-2"))["Passed"], -1);

  // A server clock set back shows no negative time.
  now_ -= 1000;
  EXPECT_EQ(Json(Get("/api/v1/counter/?Counter=hourlyCounter"))["Passed"], 0);
}

// Finds one statistic of the answer by group, section and name.
const nlohmann::json& Stat(const nlohmann::json& doc, const std::string& group, const std::string& section,
                           const std::string& name) {
  for (const auto& s : doc.at(group)) {
    if (s.at("Name") != section) continue;
    for (const auto& v : s.at("Values")) {
      if (v.at("Name") == name) return v;
    }
  }
  static const nlohmann::json missing;
  ADD_FAILURE() << "no " << group << "/" << section << "/" << name;
  return missing;
}

TEST_F(Backend, LeaderboardAnswerIsTheStatisticsDocumentInDisplayOrder) {
  CreateUser("device-1");
  const auto doc = Json(Post("/api/v1/leaderboard/", {{"Leaderboards", StatisticsText()}}));
  std::vector<std::string> sections, names;
  for (const auto& s : doc.at("Leaderboards")) {
    sections.push_back(s.at("Name"));
    for (const auto& v : s.at("Values")) {
      names.push_back(v.at("Name"));
      for (const char* key : {"Value", "PlayerWorldPlace", "TotalWorldPlace", "BestResult"}) {
        EXPECT_TRUE(v.at(key).is_number_integer()) << v;
      }
    }
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"General", "Weapons", "Enemies", "Abilities"}));
  const std::vector<std::string> order = {
      "currentStage", "stagesLost", "barrierDamageSustained", "experienceEarned", "tokensMined",
      "hourlyBonusesAcquired", "gunKills", "gunBulletsShot", "gunKillRatio", "rifleKills", "rifleBulletsShot",
      "rifleKillRatio", "rocketKills", "rocketMissilesShot", "rocketKillRatio", "machineGunsKills",
      "explosionGrenadesKills", "eMPGrenadesHits", "criticalHits", "totalEnemiesKills", "groundEnemiesKills",
      "rangedEnemiesKills", "meshNetworkKills", "pushBackUses", "pushBackHits", "eMPFieldUses", "eMPFieldHits",
      "heavenlyStrikeUses", "heavenlyStrikeKills"};
  EXPECT_EQ(names, order);

  ASSERT_EQ(doc.at("General Stats").size(), 1u);
  EXPECT_EQ(doc["General Stats"][0]["Name"], "General");
  std::vector<std::string> general;
  for (const auto& v : doc["General Stats"][0]["Values"]) general.push_back(v.at("Name"));
  EXPECT_EQ(general, (std::vector<std::string>{"currentStage", "mostReplayedStage", "batteriesUsed", "courageSpent",
                                               "courageRefillBoxesUsed", "totalTokensEarned",
                                               "experienceSpentOnUpgrades", "dailyBonusesAcquired",
                                               "hourlyBonusesAcquired", "meshNetworkPowerOnTime"}));
}

TEST_F(Backend, RecordsAddUpToTotalsRanksAndBestResults) {
  CreateUser("device-1");
  CreateUser("device-2");
  const std::string lb = "Leaderboards/";
  const std::string gs = "General Stats/General/";
  Json(Post("/api/v1/leaderboard/",
            {{"Leaderboards", StatisticsText({{lb + "General/currentStage", 3},
                                              {lb + "Weapons/rifleKills", 20},
                                              {lb + "Weapons/rifleBulletsShot", 200},
                                              {lb + "Weapons/EMPGrenadesHits", 4},
                                              {lb + "General/experienceEarned", 65536},
                                              {gs + "mostReplayedStage", 2},
                                              {gs + "meshNetworkPowerOnTime", 12.5}})}}));
  const auto first = Json(Post("/api/v1/leaderboard/",
                               {{"Leaderboards", StatisticsText({{lb + "General/currentStage", 2},
                                                                 {lb + "Weapons/rifleKills", 17},
                                                                 {lb + "Weapons/rifleBulletsShot", 50},
                                                                 {lb + "Weapons/EMPGrenadesHits", 1},
                                                                 {gs + "mostReplayedStage", 1},
                                                                 {gs + "meshNetworkPowerOnTime", 60.75}})}}));
  // Sums, the stage reached, the last most-replayed stage, ratios from the summed kills and shots.
  EXPECT_EQ(Stat(first, "Leaderboards", "Weapons", "rifleKills")["Value"], 37);
  EXPECT_EQ(Stat(first, "Leaderboards", "Weapons", "rifleKills")["BestResult"], 20);
  EXPECT_EQ(Stat(first, "Leaderboards", "Weapons", "rifleKillRatio")["Value"], 15);       // 37 / 250
  EXPECT_EQ(Stat(first, "Leaderboards", "Weapons", "rifleKillRatio")["BestResult"], 34);  // 17 / 50
  EXPECT_EQ(Stat(first, "Leaderboards", "Weapons", "gunKillRatio")["Value"], 0);          // nothing shot
  EXPECT_EQ(Stat(first, "Leaderboards", "Weapons", "eMPGrenadesHits")["Value"], 5);
  EXPECT_EQ(Stat(first, "Leaderboards", "General", "currentStage")["Value"], 3);
  EXPECT_EQ(Stat(first, "Leaderboards", "General", "experienceEarned")["Value"], 65536);
  EXPECT_EQ(Stat(first, "General Stats", "General", "mostReplayedStage")["Value"], 1);
  EXPECT_EQ(Stat(first, "General Stats", "General", "meshNetworkPowerOnTime")["Value"], 73);
  EXPECT_EQ(Stat(first, "Leaderboards", "Weapons", "rifleKills")["PlayerWorldPlace"], 1);
  EXPECT_EQ(Stat(first, "Leaderboards", "Weapons", "rifleKills")["TotalWorldPlace"], 1);

  // A second player with more rifle kills but fewer EMP hits.
  const auto second = Json(Post("/api/v1/leaderboard/",
                                {{"Leaderboards", StatisticsText({{lb + "Weapons/rifleKills", 40},
                                                                  {lb + "Weapons/EMPGrenadesHits", 5}})}},
                                "device-2"));
  EXPECT_EQ(Stat(second, "Leaderboards", "Weapons", "rifleKills")["PlayerWorldPlace"], 1);
  EXPECT_EQ(Stat(second, "Leaderboards", "Weapons", "rifleKills")["TotalWorldPlace"], 2);
  // Ties share a place.
  EXPECT_EQ(Stat(second, "Leaderboards", "Weapons", "eMPGrenadesHits")["PlayerWorldPlace"], 1);
  EXPECT_EQ(Stat(second, "Leaderboards", "General", "currentStage")["PlayerWorldPlace"], 2);
  // Kills with no shots give no ratio rather than a division by zero.
  EXPECT_EQ(Stat(second, "Leaderboards", "Weapons", "rifleKillRatio")["Value"], 0);
  EXPECT_EQ(CountRows(config_.db).totals, 2);
}

// The game resends its oldest record until one is accepted: a record is never refused for an
// unbelievable count (that would hold back every later stage), the count just adds nothing.
TEST_F(Backend, UnbelievableCountsAddNothingButTheRecordIsAccepted) {
  CreateUser("device-1");
  const std::string lb = "Leaderboards/";
  const std::string gs = "General Stats/General/";
  std::string text = StatisticsText({{lb + "Weapons/gunKills", 7}, {lb + "Weapons/rifleKills", 3}});
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"\"gunBulletsShot\":0", "\"gunBulletsShot\":-5"},
           {"\"rifleKills\":3", "\"rifleKills\":2147483648"},
           {"\"tokensMined\":0", "\"tokensMined\":1.8446744E19"},
           {"\"meshNetworkPowerOnTime\":0.0", "\"meshNetworkPowerOnTime\":-1.5"}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  const auto doc = Json(Post("/api/v1/leaderboard/", {{"Leaderboards", text}}));
  EXPECT_EQ(Stat(doc, "Leaderboards", "Weapons", "gunKills")["Value"], 7);
  EXPECT_EQ(Stat(doc, "Leaderboards", "Weapons", "gunBulletsShot")["Value"], 0);
  EXPECT_EQ(Stat(doc, "Leaderboards", "Weapons", "rifleKills")["Value"], 0);
  EXPECT_EQ(Stat(doc, "Leaderboards", "General", "tokensMined")["Value"], 0);
  EXPECT_EQ(Stat(doc, "General Stats", "General", "meshNetworkPowerOnTime")["Value"], 0);
  EXPECT_EQ(CountRows(config_.db).totals, 1);
}

// A made-up record with the largest value in every field used to take first place everywhere;
// now each field is held to what one stage of the shipped game can carry.
TEST_F(Backend, NoFieldOfOneRecordCountsBeyondWhatAStageCanHold) {
  CreateUser("player");
  CreateUser("cheat");
  const auto& defs = LeaderboardStatistics::Definitions();
  const auto& caps = config_.statisticCaps;
  const std::size_t kills = 19, stage = 0, lost = 1;  // totalEnemiesKills, currentStage, stagesLost
  ASSERT_EQ(std::string(defs[kills].inputKey), "totalEnemiesKills");
  const std::string lb = "Leaderboards/";
  // An honest player: three stages with their kills; a won stage takes back the lost one it booked.
  for (const auto& [k, l] : {std::pair{160.0, 1.0}, {150.0, -1.0}, {140.0, 1.0}}) {
    Json(Post("/api/v1/leaderboard/",
              {{"Leaderboards", StatisticsText({{lb + "Enemies/totalEnemiesKills", k},
                                                {lb + "General/currentStage", 40},
                                                {lb + "General/stagesLost", l}})}},
              "player"));
  }
  std::map<std::string, double> maxed, atCap;
  for (std::size_t i = 0; i < LeaderboardStatistics::kCount; ++i) {
    const std::string key = std::string(defs[i].group) + "/" + defs[i].section + "/" + defs[i].inputKey;
    maxed[key] = 2147483647;
    atCap[key] = caps[i].most;
  }
  const auto cheat = Json(Post("/api/v1/leaderboard/", {{"Leaderboards", StatisticsText(maxed)}}, "cheat"));
  for (const char* name : {"totalEnemiesKills", "criticalHits"}) {
    EXPECT_EQ(Stat(cheat, "Leaderboards", "Enemies", name)["Value"], 0) << name;
  }
  EXPECT_EQ(Stat(cheat, "Leaderboards", "General", "currentStage")["Value"], 0);
  EXPECT_EQ(Stat(cheat, "Leaderboards", "General", "stagesLost")["Value"], 0);
  // Exactly at the caps still counts, one stage's worth, and the honest player keeps first place.
  const auto capped = Json(Post("/api/v1/leaderboard/", {{"Leaderboards", StatisticsText(atCap)}}, "cheat"));
  const auto& cheatKills = Stat(capped, "Leaderboards", "Enemies", "totalEnemiesKills");
  EXPECT_EQ(cheatKills["Value"], caps[kills].most);
  EXPECT_EQ(cheatKills["PlayerWorldPlace"], 2);
  EXPECT_EQ(Stat(capped, "Leaderboards", "General", "currentStage")["Value"], caps[stage].most);
  const auto mine = Json(Post("/api/v1/leaderboard/", {{"Leaderboards", StatisticsText()}}, "player"));
  EXPECT_EQ(Stat(mine, "Leaderboards", "Enemies", "totalEnemiesKills")["Value"], 450);
  EXPECT_EQ(Stat(mine, "Leaderboards", "General", "stagesLost")["Value"], 1);
  EXPECT_EQ(caps[lost].least, -1);
  // A count below its range is dropped like one above it, and no sum goes below zero.
  const auto below = Json(Post("/api/v1/leaderboard/",
                               {{"Leaderboards", StatisticsText({{lb + "General/stagesLost", -2}})}}, "player"));
  EXPECT_EQ(Stat(below, "Leaderboards", "General", "stagesLost")["Value"], 1);
  CreateUser("winner");
  const auto won = Json(Post("/api/v1/leaderboard/",
                             {{"Leaderboards", StatisticsText({{lb + "General/stagesLost", -1}})}}, "winner"));
  EXPECT_EQ(Stat(won, "Leaderboards", "General", "stagesLost")["Value"], 0);
}

TEST_F(Backend, ConcurrentPostsFromManyPlayersAreAllCounted) {
  constexpr int kPlayers = 16;
  // Every player here comes from loopback, one address, so its connection cap must not be what
  // turns some of them away; a player's last connection still counts until its worker has closed
  // it, while the player may already have opened the next.
  config_.maxConnectionsPerAddress = 2 * kPlayers;
  Restart();
  for (int i = 0; i < kPlayers; ++i) CreateUser("player-" + std::to_string(i));
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int i = 0; i < kPlayers; ++i) {
    threads.emplace_back([&, i] {
      httplib::Client c("127.0.0.1", server_->port());
      for (int k = 0; k < 3; ++k) {
        auto r = c.Post("/api/v1/leaderboard/", Signed("player-" + std::to_string(i)),
                        FormBody({{"Leaderboards",
                                   StatisticsText({{"Leaderboards/Enemies/totalEnemiesKills", double(i + 1)}})}}),
                        "application/x-www-form-urlencoded");
        if (r && r->status == 200) ++ok;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok, kPlayers * 3);
  const auto last = Json(Post("/api/v1/leaderboard/", {{"Leaderboards", StatisticsText()}}, "player-0"));
  const auto& kills = Stat(last, "Leaderboards", "Enemies", "totalEnemiesKills");
  EXPECT_EQ(kills["Value"], 3);
  EXPECT_EQ(kills["PlayerWorldPlace"], kPlayers);
  EXPECT_EQ(kills["TotalWorldPlace"], kPlayers);
}

TEST_F(Backend, RepeatedFailedLookupsFromOneAddressAreSlowedDown) {
  CreateUser("device-1");
  const std::string code = Json(Post("/api/v1/user/profile/", {{"Profile", BackupText()}}))["SecretCode"];
  const int freeFailures = config_.freeLookupFailures;
  for (int i = 0; i <= freeFailures; ++i) {
    EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=AAAAA-AAAAA-AAAA" + std::to_string(i % 10)))["Data"], "");
  }
  // Locked out now, even for the right code.
  auto locked = Get("/api/v1/user/profile/?SecretCode=" + code);
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->status, 429);
  EXPECT_EQ(locked->get_header_value("Retry-After"), "1");
  now_ += 1;
  EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + code))["Data"], BackupText());
  // The next failure doubles the wait.
  Json(Get("/api/v1/user/profile/?SecretCode=AAAAA-AAAAA-AAAAA"));
  auto again = Get("/api/v1/user/profile/?SecretCode=" + code);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 429);
  EXPECT_EQ(again->get_header_value("Retry-After"), "2");
}

// Behind a load balancer every player arrives from its address: the server believes the
// forwarded address only from a proxy it was told of, and only what that proxy appended.
TEST_F(Backend, TheClientAddressComesFromANamedProxyOnly) {
  auto guessFrom = [&](const std::string& forwarded) {
    auto headers = Signed("device-1");
    headers.emplace("X-Forwarded-For", forwarded);
    auto r = client_->Get("/api/v1/user/profile/?SecretCode=AAAAA-AAAAA-AAAAA", headers);
    return r ? r->status : -1;
  };
  const int freeFailures = config_.freeLookupFailures;
  // Nobody named: the header is ignored, and made-up addresses all count against the peer.
  for (int i = 0; i < freeFailures + 1; ++i) ASSERT_EQ(guessFrom("198.51.100." + std::to_string(i)), 200);
  EXPECT_EQ(guessFrom("198.51.100.99"), 429);

  config_.trustedProxies = {"127.0.0.1"};
  Restart();
  // The entry the proxy appended is the client; a forged one to its left is never reached.
  for (int i = 0; i < freeFailures + 1; ++i) ASSERT_EQ(guessFrom("10.9.9.9, 203.0.113.5"), 200);
  EXPECT_EQ(guessFrom("203.0.113.5"), 429);
  EXPECT_EQ(guessFrom("203.0.113.5, 127.0.0.1"), 429);  // the named proxy itself is skipped
  EXPECT_EQ(guessFrom("10.9.9.9, 203.0.113.6"), 200);   // another player behind the proxy
  EXPECT_EQ(guessFrom("not an address"), 429);          // no address: the proxy's own, still locked
}

}  // namespace
}  // namespace vexa::server::test
