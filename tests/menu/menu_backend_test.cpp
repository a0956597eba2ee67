// The main menu's backend screens on the real game scenes against the real backend on loopback:
// the profile screen's numbers as the server ranks a seeded set of players, and a profile backed up
// on one device and restored by its code on another.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/game_scene_type.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/input_field.h"
#include "host/rect_transform.h"
#include "host/test_host.h"
#include "host/text.h"
#include "menu/leaderboard_cell.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_ui.h"
#include "menu/name_input_manager.h"
#include "menu/profile_leaderboards_manager.h"
#include "menu/profile_general_stats_manager.h"
#include "menu/popup_panel_manager.h"
#include "menu/profile_menu_manager.h"
#include "menu/restore_profile_manager.h"
#include "menu/save_profile_manager.h"
#include "menu/settings_menu_manager.h"
#include "host/files.h"
#include "profile/player_manager.h"
#include "tests/net/local_http_server.h"
#include "menu/result_statistics.h"
#include "net/network_manager.h"
#include "net/url_encoder.h"
#include "profile/profile_manager.h"
#include "profile/profile_serializer.h"
#include "services/analytics.h"
#include "profile/statistics.h"
#include "profile/statistics_manager.h"
#include "scenes/game_scenes.h"
#include "server/backend_server.h"
#include "server/request_guard.h"

namespace vexa {
namespace {

// Shared by the server's configuration, the game's network options and the ids made in SeedPlayer.
// All three need the same value, because request ids are computed from it.
constexpr int64_t kOffset = 424242;

// Counts events by name and drops their values. The map belongs to the fixture and is held by
// plain pointer, so it must outlive the sink, and the tests can read the counts without reaching
// into the sink.
class CountingAnalytics : public AnalyticsSink {
 public:
  explicit CountingAnalytics(std::map<std::string, int>* counts) : counts_(counts) {}
  void SendEvent(std::string_view name, const AnalyticsValues&) override { ++(*counts_)[std::string(name)]; }

 private:
  std::map<std::string, int>* counts_;
};

// A view, not a copy: the string must live as long as the span is used. A temporary passed in the
// same expression as the reading call lasts just long enough.
std::span<const uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

class MenuBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes running side by side out of
    // one another's database.
    dir_ = std::filesystem::temp_directory_path() /
           ("vexa-menu-backend-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    server::ServerConfig config;
    config.db = dir_ / "backend.db";
    config.requestOffset = kOffset;
    // Read through the fixture at every call, so the server's time is whatever now_ holds. The
    // game starts from the same value, which keeps the times in its requests in line with the
    // server's.
    config.clock = [this] { return now_.load(); };
    config.log = [](const std::string&) {};
    server_ = std::make_unique<server::BackendServer>(config);
    ASSERT_TRUE(server_->Start()) << server_->error();
  }

  void TearDown() override {
    // The game first: its connections closed, the server stops without waiting them out.
    host_.reset();
    server_.reset();
    // Comes last because the server's database lies in this folder and the server has to be gone
    // before its files are.
    std::filesystem::remove_all(dir_);
  }

  // A game with a data folder of its own (the previous game's is gone), on the main menu.
  void StartGame(const std::string& name) {
    host_.reset();
    host::TestHostOptions options;
    options.screenWidth = 720;
    options.screenHeight = 1280;
    options.startUnixSeconds = now_;
    host_ = std::make_unique<host::TestHost>(options);
    scenes::GameOptions game;
    game.network.emplace();
    // Read once per game, so a test that wants another backend has to set baseUrl_ before it calls
    // StartGame.
    game.network->baseURL = baseUrl_.empty() ? server_->baseUrl() : baseUrl_;
    game.network->requestIdOffset = kOffset;
    game.skipSplash = true;
    scenes::RegisterGameScenes(*host_, game);
    // Begins at the splash scene, as a real start does, with the splash itself skipped. The wait
    // that follows ends when the name screen exists and has started, since typing into it earlier
    // would be too soon.
    ASSERT_TRUE(host_->scenes().LoadScene(kSplashSceneIndex));
    ASSERT_TRUE(RunUntil([] {
      auto* names = NameInputManager::TryInstance();
      return names != nullptr && names->started();
    }));
    host_->Frames(2);
    NameInputManager& names = NameInputManager::Instance();
    ASSERT_TRUE(names.IsOpen());
    // Cleared for each game, so counts never carry over from an earlier one. The sink goes in
    // after the scenes have loaded, so events sent while starting up are not counted either.
    events_.clear();
    Analytics::Instance().SetSink(std::make_unique<CountingAnalytics>(&events_));
    names.inputField->TypeText(name);
    host_->Frames(1);
    Tap(menu_ui::ButtonOf(names.enlistButton.get()));
    // The name is sent to the backend, so the user exists some frames after the tap. Going on
    // earlier would let a test race against its own sign-up.
    ASSERT_TRUE(RunUntil([] { return ProfileManager::Instance().Profile().userCreated; }));
    // The menu's counter readings answered too, so nothing else is under way.
    ASSERT_TRUE(RunUntil([] { return NetworkManager::Instance().pendingRequests() == 0; }));
    host_->Frames(2);
  }

  // Runs the game frame by frame until the condition holds. The short sleep gives the server's
  // threads real time to answer, and the limit is ten seconds of real time, not game time. The
  // condition is tested before the first frame, so one that already holds returns at once. A
  // timeout is reported as false and fails nothing by itself, so callers have to check the result.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      host_->Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A disabled button fails the test here, so this helper cannot show that a tap is refused. The
  // fatal checks leave this function alone and not its caller, which is why the tests wrap the
  // larger helpers in ASSERT_NO_FATAL_FAILURE.
  void Tap(const host::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsInteractable()) << button->gameObject().name();
    host_->TapWidget(host::RectTransform::Of(button->gameObject()));
  }

  // Another player, posting one statistics record as the game would.
  void SeedPlayer(const std::string& device, const Statistics& record) {
    // Speaks to the server directly, without a game. The user is posted before the record, and
    // both requests carry the same device id, time and request id.
    httplib::Client client("127.0.0.1", server_->port());
    const int64_t t = now_.load();
    const httplib::Headers headers = {{"X-Request-ID", server::RequestGuard::RequestId("vexa", t, kOffset)},
                                      {"X-Request-DateTime", std::to_string(t)},
                                      {"X-Game-ID", "vexa"},
                                      {"X-User-ID", device},
                                      {"X-Build-Version", "test"}};
    const char* type = "application/x-www-form-urlencoded";
    auto user = client.Post("/api/v1/user/", headers, net::UrlEncoder::EncodeForm({{"UserID", device}}), type);
    ASSERT_TRUE(user && user->status == 200) << device;
    auto stats = client.Post("/api/v1/leaderboard/", headers,
                             net::UrlEncoder::EncodeForm({{"Leaderboards", record.Serialize()}}), type);
    // The result is empty when no answer came at all, so it is tested before its status is read,
    // and again before its body goes into the message.
    ASSERT_TRUE(stats && stats->status == 200) << device << (stats ? stats->body : "");
  }

  // Taps Profile and waits for the screen (or the error popup).
  void OpenProfile() {
    Tap(menu_ui::ButtonOf(MainMenuManager::Instance().profileStatsButton.get()));
    ASSERT_TRUE(RunUntil([] { return ProfileMenuManager::Instance().IsOpen(); }));
  }

  // From the main menu, or nothing when the settings are open already.
  void OpenSettings() {
    if (!SettingsMenuManager::Instance().IsOpen()) Tap(menu_ui::ButtonOf(MainMenuManager::Instance().settingsButton.get()));
  }

  // Backs the profile up through the settings and answers the code the backup screen shows.
  std::string BackUp() {
    OpenSettings();
    Tap(menu_ui::ButtonOf(SettingsMenuManager::Instance().saveProfileButton.get()));
    // Waits for either outcome, so a refused backup ends the wait as soon as its popup shows. It
    // is an EXPECT because the fatal form cannot be used in a function that returns a value. After
    // a failure the returned code is expected to be empty.
    EXPECT_TRUE(RunUntil([] { return SaveProfileManager::Instance().IsOpen() || InfoPopupPanelManager::Instance().IsShown(); }));
    return SaveProfileManager::Instance().secreteCodeText->plainText();
  }

  // Types `code` on the restore screen (opened from the settings) and waits for the popup.
  void Restore(const std::string& code) {
    RestoreProfileManager& restore = RestoreProfileManager::Instance();
    // A failed attempt leaves the restore screen open, and a second call then goes straight to the
    // field instead of looking for the settings button.
    if (!restore.IsOpen()) {
      OpenSettings();
      Tap(menu_ui::ButtonOf(SettingsMenuManager::Instance().restoreProfileButton.get()));
    }
    ASSERT_TRUE(restore.IsOpen());
    // As a player would: a touch on the field, the old text away, the code typed.
    host_->TapWidget(host::RectTransform::Of(restore.secretCodeInputField->gameObject()));
    while (!restore.secretCodeInputField->text().empty()) restore.secretCodeInputField->Backspace();
    // The field keeps the previous code after a failure, so without the erasing above, the new
    // code would be added to the old one.
    restore.secretCodeInputField->TypeText(code);
    host_->Frames(1);
    Tap(restore.restoreProfileButton.get());
    // Success and failure both end in this popup. One left open from an earlier attempt would
    // satisfy the wait at once, so tests must close it before calling Restore again.
    ASSERT_TRUE(RunUntil([] { return InfoPopupPanelManager::Instance().IsShown(); }));
    host_->Frames(2);  // a second report of the same failure would arrive by now
  }

  std::string PopupText() {
    InfoPopupPanelManager& info = InfoPopupPanelManager::Instance();
    return info.titleText->plainText() + " / " + info.contentText->plainText();
  }

  // Asked of the running game each time, because every StartGame brings a new data folder.
  std::filesystem::path ProfileFile() { return host_->application().persistentDataPath() / "profile.vexa"; }

  // Every file of the data folder, read whole.
  std::string DataFolderBytes() {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host_->application().persistentDataPath())) {
      // A file that cannot be read counts as empty and does not stop the search.
      if (entry.is_regular_file()) all += host::ReadFile(entry.path()).value_or("");
    }
    return all;
  }

  // Counts lines, not occurrences: a fragment found twice in one line adds 1.
  int LoggedCount(const std::string& fragment) {
    int n = 0;
    for (const host::LogLine& line : host_->logLines()) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }

  // An event that was never sent gets a fresh entry of 0, so tests can check for absence as well
  // as for a count.
  int Events(const std::string& name) { return events_[name]; }

  std::filesystem::path dir_;
  std::string baseUrl_;  // empty: the real server's
  std::map<std::string, int> events_;
  // Atomic because the server's clock callback may read it from the server's own threads.
  std::atomic<int64_t> now_{1767500000};
  std::unique_ptr<server::BackendServer> server_;
  // Declared after the server so that it is destroyed before it, the same order TearDown follows.
  std::unique_ptr<host::TestHost> host_;
};

TEST_F(MenuBackendTest, TheProfileScreenShowsTheServersRankingOfSeededPlayers) {
  for (int i = 0; i < 3; ++i) {
    Statistics rival;
    rival.leaderbordStats.enemiesLeaderbordStats.criticalHits = 1000 + i * 1000;  // 1000, 2000, 3000
    // Every rival has 10 kills in 100 shots, a ratio of 10%, so the player's 37 in 100 must come
    // first of four.
    rival.leaderbordStats.weaponsLeaderbordStats.gunKills = 10;
    rival.leaderbordStats.weaponsLeaderbordStats.gunBulletsShot = 100;
    SeedPlayer("rival-" + std::to_string(i), rival);
  }
  ASSERT_NO_FATAL_FAILURE(StartGame("Ann"));
  // Two visits' worth, so the time adds up past an hour on the server.
  StatisticsManager& stats = StatisticsManager::Instance();
  stats.currentStatistics.leaderbordStats.enemiesLeaderbordStats.criticalHits = 1234;
  stats.currentStatistics.leaderbordStats.weaponsLeaderbordStats.gunKills = 37;
  stats.currentStatistics.leaderbordStats.weaponsLeaderbordStats.gunBulletsShot = 100;
  // The first visit is saved with 3600 seconds and the second stands at 125 when the profile
  // opens. The total is 3725 seconds, or 1 hour, 2 minutes and 5 seconds.
  stats.currentStatistics.generalStats.generalGeneralStats.meshNetworkPowerOnTime = 3600;
  stats.SaveCurrentStatistics();
  stats.currentStatistics.generalStats.generalGeneralStats.meshNetworkPowerOnTime = 125;
  ASSERT_NO_FATAL_FAILURE(OpenProfile());

  ProfileMenuManager& screen = ProfileMenuManager::Instance();
  ASSERT_TRUE(screen.statistics.has_value());
  // Parsed from the answer the screen itself kept, so the rows are compared with the very data
  // they were drawn from and not with a second request.
  const nlohmann::json answer = nlohmann::json::parse(screen.statistics->data);

  // Every row against the server's own numbers, found by the row's title.
  std::map<std::string, std::vector<std::string>> shown;
  for (const auto& cell : screen.LeaderboardsPanel->GetComponent<ProfileLeaderboardsManager>()->cells) {
    auto* row = cell->GetComponent<LeaderboardCell>();
    // Cells without this component hold no statistics and are passed over.
    if (!row) continue;
    shown[row->statsNameText->plainText()] = {row->valueNameText->plainText(), row->worldPosText->plainText(),
                                              row->bestResultText->plainText()};
  }
  int rows = 0;
  // Walks the keys the screen is meant to show, so a key missing from the answer or from the
  // screen fails by name. A row beyond these keys would go unnoticed here.
  for (const auto& section : ProfileLeaderboardsManager::orderSectionKeys()) {
    for (const auto& title : section.stats) {
      // Points into the parsed answer, which outlives the loop. It stays null when the section or
      // the key is not found.
      const nlohmann::json* stat = nullptr;
      for (const auto& s : answer["Leaderboards"]) {
        if (s["Name"] != section.name) continue;
        for (const auto& v : s["Values"]) {
          if (v["Name"] == title.key) stat = &v;
        }
      }
      ASSERT_NE(stat, nullptr) << "the server sends " << title.key;
      // A title that was never shown yields an empty list here, and the size check stops the test
      // before the list is indexed.
      const auto& row = shown[title.title];
      ASSERT_EQ(row.size(), 3u) << title.title;
      EXPECT_EQ(row[0], LeaderboardStats::Format(title.key, (*stat)["Value"].get<int>())) << title.title;
      EXPECT_EQ(row[1], std::to_string((*stat)["PlayerWorldPlace"].get<int>()) + " of " +
                            std::to_string((*stat)["TotalWorldPlace"].get<int>()))
          << title.title;
      EXPECT_EQ(row[2], LeaderboardStats::Format(title.key, (*stat)["BestResult"].get<int>())) << title.title;
      ++rows;
    }
  }
  // Guards against a key list that has shrunk: the loops above would pass without complaint if
  // they had fewer rows to compare.
  EXPECT_EQ(rows, 29);
  // And what that means for this player among four.
  EXPECT_EQ(shown["Critical Hits"], (std::vector<std::string>{"1 234", "3 of 4", "1 234"}));
  EXPECT_EQ(shown["Gun Kill Ratio"], (std::vector<std::string>{"37%", "1 of 4", "37%"}));

  std::map<std::string, std::string> general;
  for (const auto& cell : screen.generalStatsPanel->GetComponent<ProfileGeneralStatsManager>()->cells) {
    if (auto* row = cell->GetComponent<LeaderboardCell>()) general[row->statsNameText->plainText()] = row->bestResultText->plainText();
  }
  // The map is keyed by title, so two rows sharing a title would leave it smaller than the key
  // list and fail.
  EXPECT_EQ(general.size(), ProfileGeneralStatsManager::orderKeys().size());
  EXPECT_EQ(general["Mesh Network Mode Power-on time"], "01:02:05");
  EXPECT_EQ(screen.playerNameText->plainText(), "Ann");
}

TEST_F(MenuBackendTest, ABackedUpProfileIsRestoredByItsCodeInAnotherDataFolder) {
  ASSERT_NO_FATAL_FAILURE(StartGame("Ann"));
  Profile& first = ProfileManager::Instance().Profile();
  // Values a new profile would not be expected to have, so finding them later shows that they
  // travelled through the backup.
  first.playerStage = 23;
  first.playerLevel = 7;
  first.playerTokens = 4321;
  first.playerBatteries = 17;
  first.upgradeLevels[0] = 5;
  ProfileManager::Instance().SaveProfile();
  // A copy and not a reference, because the game that first belongs to ends when the second one
  // starts.
  const Profile backedUp = first;

  const std::string code = BackUp();
  // The wait in BackUp also ends on an error popup, so the open screen is what proves success. The
  // popup's text is printed if it is not.
  ASSERT_TRUE(SaveProfileManager::Instance().IsOpen()) << PopupText();
  // Three groups of five characters and two hyphens: 15 + 2 = 17, the shape of the codes typed in
  // the tests below.
  EXPECT_EQ(code.size(), 17u) << code;
  ASSERT_EQ(Events("profile_save"), 1);
  // The code is on the screen only: not in the log, the profile or any file of the data folder.
  for (const host::LogLine& line : host_->logLines()) EXPECT_EQ(line.text.find(code), std::string::npos) << line.text;
  EXPECT_EQ(DataFolderBytes().find(code), std::string::npos);
  Tap(SaveProfileManager::Instance().backButton->GetComponent<host::Button>());
  EXPECT_EQ(SaveProfileManager::Instance().secreteCodeText->plainText(), "") << "left behind once the screen closes";
  EXPECT_TRUE(SettingsMenuManager::Instance().IsOpen());

  // A new device: a fresh data folder and another player.
  ASSERT_NO_FATAL_FAILURE(StartGame("Bob"));
  const Profile& fresh = ProfileManager::Instance().Profile();
  // Shows that nothing of the first game carried over, so the 23 expected later can come from the
  // restore alone.
  ASSERT_EQ(fresh.playerStage, 1);
  ASSERT_NO_FATAL_FAILURE(Restore(code));
  EXPECT_EQ(PopupText(), "Success / Profile has been restored successfully.");
  const Profile& now = ProfileManager::Instance().Profile();
  EXPECT_EQ(now.playerStage, 23);
  EXPECT_EQ(now.playerLevel, 7);
  EXPECT_EQ(now.playerTokens, 4321u);
  EXPECT_EQ(now.playerBatteries, 17u);
  EXPECT_EQ(now.upgradeLevels, backedUp.upgradeLevels);
  // The name is part of the profile, so Bob's game now carries Ann's.
  EXPECT_EQ(now.playerName, "Ann");
  // Saved at once, and back on the screen that opened the restore, its field empty.
  EXPECT_EQ(ProfileManager::Instance().dirty(), false);
  // Reads the file back through the serializer, which shows that the restored profile reached the
  // disk and not just memory. A missing file makes value() throw and fails the test.
  const Profile onDisk = ProfileSerializer::Deserialize(AsBytes(host::ReadFile(ProfileFile()).value()));
  EXPECT_EQ(onDisk.playerStage, 23);
  EXPECT_FALSE(RestoreProfileManager::Instance().IsOpen());
  EXPECT_TRUE(SettingsMenuManager::Instance().IsOpen());
  EXPECT_EQ(RestoreProfileManager::Instance().secretCodeInputField->text(), "");
  // The counts were cleared when the second game started, so this is its single restore.
  EXPECT_EQ(Events("profile_restore"), 1);
  for (const host::LogLine& line : host_->logLines()) EXPECT_EQ(line.text.find(code), std::string::npos) << line.text;
  EXPECT_EQ(DataFolderBytes().find(code), std::string::npos);
}

TEST_F(MenuBackendTest, AWrongCodeOrNoBackendLeavesTheProfileAsItWas) {
  ASSERT_NO_FATAL_FAILURE(StartGame("Ann"));
  // Makes the profile differ from a new one, so a failed restore that reset it to its defaults
  // would show up in the byte comparison at the end.
  PlayerManager::Instance().AddTokens(99);
  ProfileManager::Instance().SaveProfile();
  // Taken once and compared after the last attempt, so it covers the refused code, the offline
  // attempts and the stopped server together.
  const std::string before = host::ReadFile(ProfileFile()).value();

  ASSERT_NO_FATAL_FAILURE(Restore("ZZZZZ-ZZZZZ-ZZZZZ"));
  // The server was reached and had no profile for this code. The message differs from the one for
  // a request that fails on its way, which the later attempts expect.
  EXPECT_EQ(PopupText(), "Error / Profile was not restored");
  EXPECT_TRUE(RestoreProfileManager::Instance().IsOpen());
  // Closes the popup, which would otherwise end the next attempt's wait before its request had
  // failed.
  Tap(InfoPopupPanelManager::Instance().yesButton.get());

  // Offline: the client reports each request's failure twice; the player hears of it once.
  host_->application().SetInternetReachability(host::Reachability::NotReachable);
  ASSERT_NO_FATAL_FAILURE(Restore("ABCDE-ABCDE-ABCDE"));
  EXPECT_EQ(PopupText(), "Error / Sorry, loading failed");
  EXPECT_EQ(LoggedCount("Profile restore request failed"), 1);
  Tap(InfoPopupPanelManager::Instance().yesButton.get());
  EXPECT_TRUE(RestoreProfileManager::Instance().IsOpen());
  EXPECT_EQ(RestoreProfileManager::Instance().secretCodeInputField->text(), "ABCDE-ABCDE-ABCDE")
      << "kept for another try";
  Tap(RestoreProfileManager::Instance().backButton->GetComponent<host::Button>());
  EXPECT_EQ(RestoreProfileManager::Instance().secretCodeInputField->text(), "") << "gone once the screen is left";
  // The settings are already open after the back button, so BackUp goes straight to its save
  // button. The backup screen never opens, and its code text stays empty.
  EXPECT_EQ(BackUp(), "");
  EXPECT_EQ(PopupText(), "Error / Profile was not saved");
  EXPECT_EQ(LoggedCount("Profile backup failed"), 1);
  EXPECT_TRUE(SettingsMenuManager::Instance().IsOpen());
  // And a backend that is down.
  host_->application().SetInternetReachability(host::Reachability::ViaLocalArea);
  Tap(InfoPopupPanelManager::Instance().yesButton.get());
  // The game believes it is connected again, so this failure comes from the connection itself and
  // not from the reachability setting.
  server_->Stop();
  // Leaves the settings, so the last attempt goes the whole way from the main menu.
  Tap(SettingsMenuManager::Instance().backButton->GetComponent<host::Button>());
  ASSERT_NO_FATAL_FAILURE(Restore("ABCDE-ABCDE-ABCDE"));
  EXPECT_EQ(PopupText(), "Error / Sorry, loading failed");

  EXPECT_EQ(host::ReadFile(ProfileFile()).value(), before) << "the profile on disk byte for byte as it was";
  EXPECT_EQ(Events("profile_restore"), 0);
}

TEST_F(MenuBackendTest, ABackupTheGameCannotReadLeavesTheProfileAsItWas) {
  // A backend whose stored backup is damaged: it answers with text that is no profile.
  net::testing::LocalHttpServer stub;
  // Answers the sign-up, without which StartGame would never see its user created and would time
  // out.
  stub.server.Post("/api/v1/user/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"UserID":"stub"})", "application/json");
  });
  stub.server.Get("/api/v1/user/profile/", [](const httplib::Request&, httplib::Response& res) {
    // The answer is well-formed JSON with the field in place, so the attempt gets past the
    // transport and fails on the content of the data.
    res.set_content(R"({"Data":"bm90IGEgcHJvZmlsZSBhdCBhbGw="})", "application/json");
  });
  stub.Start();
  server_->Stop();
  // Set before StartGame, which then hands the game this address instead of the real server's.
  baseUrl_ = stub.Url("/");
  ASSERT_NO_FATAL_FAILURE(StartGame("Ann"));
  ProfileManager::Instance().SaveProfile();
  const std::string before = host::ReadFile(ProfileFile()).value();
  // A copy, so that memory can be compared as well as the file. A restore that changed the profile
  // but did not save it would pass the file check alone.
  const Profile inMemory = ProfileManager::Instance().Profile();

  ASSERT_NO_FATAL_FAILURE(Restore("ABCDE-ABCDE-ABCDE"));
  EXPECT_EQ(PopupText(), "Error / Profile was not restored");
  EXPECT_EQ(ProfileManager::Instance().Profile(), inMemory);
  // Gives a save that was still due the chance to reach the disk before the file is compared.
  host_->Frames(2);
  EXPECT_EQ(host::ReadFile(ProfileFile()).value(), before);
  EXPECT_EQ(Events("profile_restore"), 0);
  // The stub is local to this test and is destroyed before TearDown runs, so the game has to close
  // its connections here first.
  host_.reset();
}

}  // namespace
}  // namespace vexa
