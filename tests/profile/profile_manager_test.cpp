/*
 * Runs the profile manager inside a test host and compares the profile in memory with the files
 * and log lines it leaves. Nothing is loaded until a frame runs, so whatever should shape the
 * start (files in the data folder, starting levels, the removal flag) must be in place before the
 * first frame. Tests that need an existing save write it through a ProfileStore on the same folder
 * or as raw bytes. Tests that span two runs shut the first host down, carry its folder over
 * through a temporary copy and start a second host on it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/fixed_profile_source.h"
#include "config/game_data.h"
#include "host/application.h"
#include "host/test_host.h"
#include "profile/base64.h"
#include "profile/profile_manager.h"
#include "profile/profile_serializer.h"
#include "profile/profile_store.h"
#include "profile_samples.h"

namespace vexa {
namespace {

namespace fs = std::filesystem;
using Status = ProfileStore::LoadStatus;

fs::path DataDir(host::TestHost& host) { return host.application().persistentDataPath(); }

// Starts the two managers as the first scene does: the game data first, then the profile.
ProfileManager& StartManagers(host::TestHost& host, bool removeProfile = false) {
  GameData::Instance();
  ProfileManager& manager = ProfileManager::Instance();
  // Has to be set before the frame below, because the manager decides there whether to load or
  // start afresh.
  manager.removeProfile = removeProfile;
  host.Frames(1);
  return manager;
}

// A full profile whose upgrade levels exist in every shipped table, whose grenade stocks fit the
// gear at those levels and whose balances are within the game's ceiling (the sample's total
// experience is the format's largest number), so the load checks keep it as it is.
Profile Rich() {
  Profile p = testing::RichProfile();
  p.totalPlayerExperience = Profile::kMaxBalance;
  // The sample's levels depend on the key (key 9 gives 1 + 9 % 5 = 5), so they are flattened to 1,
  // the level a new profile starts with.
  for (auto& [key, level] : p.upgradeLevels) level = 1;
  p.explosionGrenadeQuantity = 1;
  p.empGrenadeQuantity = 1;
  return p;
}

// Answers what the grenade limit would be at a given level without touching the real profile: the
// game data reads its levels through a profile source, so a fixed one is swapped in, the limit is
// read and the previous source is put back.
int MaxStockAt(const GameData& data, UpgradeParameterKeys key, int level, bool emp) {
  FixedProfileSource levels;
  levels.SetLevel(key, level);
  auto& store = const_cast<GameData&>(data);
  const ProfileSource* previous = &store.profile();
  store.SetProfileSource(&levels);
  const int stock = emp ? data.gameObjects().EMPGrenades().MaxStock() : data.gameObjects().ExplosionGrenades().MaxStock();
  // The source must be restored before returning: `levels` is a local, and the shared game data
  // would otherwise keep a pointer to a dead object.
  store.SetProfileSource(previous);
  return stock;
}

TEST(ProfileManager, FirstStartCreatesTheStartingProfileAndLaterStartsLoadIt) {
  // The process id keeps test processes running at the same time out of each other's folder; the
  // removal below clears leftovers of an earlier run that had the same id.
  const fs::path keep = fs::temp_directory_path() / ("vexa-manager-" + std::to_string(::getpid()));
  fs::remove_all(keep);
  {
    host::TestHost host;
    ProfileManager& manager = StartManagers(host);
    const Profile& p = manager.Profile();
    EXPECT_EQ(p.playerLevel, 1);
    EXPECT_EQ(p.playerStage, 1);
    EXPECT_EQ(p.playerExperience, 0u);
    EXPECT_EQ(p.playerTokens, 0u);
    EXPECT_EQ(p.playerBatteries, 10u);
    EXPECT_EQ(p.playerCourage, 5);
    EXPECT_FALSE(p.IsPlayerCreated());
    ASSERT_EQ(p.upgradeLevels.size(), 54u);
    for (const auto& [key, level] : p.upgradeLevels) EXPECT_EQ(level, 1) << key;
    ASSERT_EQ(p.perks.size(), 24u);
    for (const auto& [key, uses] : p.perks) EXPECT_EQ(uses, 3) << key;
    const GameData& data = GameData::Instance();
    // Without this check, the equality below would also hold if both the stock and its limit were
    // 0.
    EXPECT_GT(p.empGrenadeQuantity, 0);
    EXPECT_EQ(p.empGrenadeQuantity, data.gameObjects().EMPGrenades().MaxStock());
    EXPECT_EQ(p.explosionGrenadeQuantity, data.gameObjects().ExplosionGrenades().MaxStock());
    EXPECT_TRUE(fs::exists(DataDir(host) / "profile.vexa"));
    EXPECT_EQ(manager.profileFileName(), DataDir(host) / "profile.vexa");
    EXPECT_TRUE(host.Logged("Profile PATH: " + manager.profileFileName().string()));

    manager.Profile().playerTokens = 77;  // changed but not saved: the exit saves it
    host.Shutdown();
    // Copied only after the shutdown, since the value 77 reaches the disk in the save made on
    // exit.
    fs::copy(DataDir(host), keep, fs::copy_options::recursive);
  }
  {
    host::TestHost host;
    fs::create_directories(DataDir(host));
    fs::copy(keep, DataDir(host), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ProfileManager& manager = StartManagers(host);
    EXPECT_EQ(manager.loadStatus(), Status::Loaded);
    EXPECT_EQ(manager.Profile().playerTokens, 77u);
  }
  fs::remove_all(keep);
}

// Does not use StartManagers, because the starting values must be changed between creating the
// manager and its first frame, when the new profile is built from them.
TEST(ProfileManager, StartingLevelsSetTheGrenadeStocks) {
  host::TestHost host;
  GameData::Instance();
  ProfileManager& manager = ProfileManager::Instance();
  manager.StartingLevel(UpgradeParameterKeys::EmpGrenadesMaxAmmoStockKey) = 2;
  manager.playerBatteries = 3;
  host.Frames(1);
  const GameData& data = GameData::Instance();
  const int atTwo = MaxStockAt(data, UpgradeParameterKeys::EmpGrenadesMaxAmmoStockKey, 2, true);
  // Proves that the table tells level 1 from level 2; if both gave the same stock, the next check
  // would pass even with the level ignored.
  EXPECT_NE(atTwo, MaxStockAt(data, UpgradeParameterKeys::EmpGrenadesMaxAmmoStockKey, 1, true));
  EXPECT_EQ(manager.Profile().empGrenadeQuantity, atTwo);
  // The profile keys its levels by plain integer, and 16 is the entry where the level set above
  // lands.
  EXPECT_EQ(manager.Profile().upgradeLevels.at(16), 2);
  EXPECT_EQ(manager.Profile().playerBatteries, 3u);
}

TEST(ProfileManager, ACorruptFileNeverCostsTheLastGoodSave) {
  host::TestHost host;
  ProfileStore store(DataDir(host));
  Profile good = Rich();
  good.playerCourage = 2;
  ASSERT_TRUE(store.Save(good));
  Profile newer = good;
  newer.playerStage = 40;
  // The second save turns the first into the backup, so after the cut below `good` is what can
  // still be recovered and stage 40 is lost.
  ASSERT_TRUE(store.Save(newer));
  auto bytes = testing::ReadBytes(store.file().string());
  bytes.resize(bytes.size() - 30);
  testing::WriteBytes(store.file().string(), bytes);

  ProfileManager& manager = StartManagers(host);
  EXPECT_EQ(manager.loadStatus(), Status::LoadedFromBackup);
  EXPECT_EQ(manager.Profile(), good);
  EXPECT_TRUE(host.Logged("Profile recovered", host::LogLevel::Warning));
  // A good file is back in place (its statistics queue moved into the queue's own file), and the
  // torn one is kept for a look.
  Profile goodWithoutQueue = good;
  goodWithoutQueue.statisticsQueue.clear();
  EXPECT_EQ(ProfileStore::ReadProfileFile(store.file()), goodWithoutQueue);
  int aside = 0;
  for (const auto& e : fs::directory_iterator(DataDir(host))) aside += e.path().string().find(".bad-") != std::string::npos;
  EXPECT_EQ(aside, 1);
}

TEST(ProfileManager, WhenNothingCanBeReadANewProfileStartsAndTheLogSaysWhy) {
  host::TestHost host;
  ProfileStore store(DataDir(host));
  // No save has been made through the store here, so the folder may not exist yet, and there is no
  // backup to fall back on.
  fs::create_directories(DataDir(host));
  testing::WriteBytes(store.file().string(), {1, 2, 3});
  ProfileManager& manager = StartManagers(host);
  EXPECT_EQ(manager.loadStatus(), Status::Unreadable);
  EXPECT_NE(manager.loadMessage().find("moved aside"), std::string::npos) << manager.loadMessage();
  EXPECT_TRUE(host.Logged("Profile unreadable", host::LogLevel::Error));
  EXPECT_EQ(manager.Profile().playerBatteries, 10u);
  // The replacement profile is already on disk after the first frame, not just in memory.
  EXPECT_EQ(ProfileStore::ReadProfileFile(store.file()).playerBatteries, 10u);
}

TEST(ProfileManager, RemoveProfileStartsAfreshAndKeepsTheOldOneAsBackup) {
  host::TestHost host;
  ProfileStore store(DataDir(host));
  ASSERT_TRUE(store.Save(Rich()));
  ProfileManager& manager = StartManagers(host, /*removeProfile=*/true);
  EXPECT_EQ(manager.Profile().playerStage, 1);
  EXPECT_EQ(ProfileStore::ReadProfileFile(store.backupFile()), Rich());
}

// Creating the instance does not start it; destroyed before its first frame, it has loaded
// nothing, and a save on its way out would put an unloaded profile on disk.
TEST(ProfileManager, ADestroyedManagerThatNeverStartedWritesNothing) {
  host::TestHost host;
  host::GameObject::Destroy(ProfileManager::Instance().gameObject());
  host.Frames(1);
  EXPECT_FALSE(fs::exists(DataDir(host) / "profile.vexa"));
}

// A disk that refuses the save (full, or gone) keeps the change in memory, and the game tries
// again now and then rather than in every frame, which would flood the log with one error a frame.
TEST(ProfileManager, AFailingSaveIsRetriedOnceASecondAndSucceedsWhenTheDiskDoes) {
  host::TestHost host;
  ProfileManager& manager = StartManagers(host);
  const fs::path temp = ProfileStore(DataDir(host)).tempFile();
  fs::create_directories(temp);  // the temporary file cannot be created while a folder has its name
  manager.Profile().playerTokens = 777;
  manager.MarkDirty();
  auto failures = [&] {
    int n = 0;
    // rfind with position 0 can match only at the start of the line, so this counts lines
    // beginning with the text.
    for (const auto& line : host.logLines()) n += line.text.rfind("Profile save failed", 0) == 0;
    return n;
  };
  // Three seconds at 60 frames each: one try at once and one after each second make at most 4
  // failures, where a try per frame would log about 180.
  host.Frames(3 * 60);
  EXPECT_TRUE(manager.dirty());
  EXPECT_GE(failures(), 1);
  EXPECT_LE(failures(), 4) << "one try a second, not one a frame";
  fs::remove_all(temp);
  // One frame more than a second, so a retry is due within it wherever the last failure fell.
  host.Frames(61);
  EXPECT_FALSE(manager.dirty());
  EXPECT_EQ(ProfileStore::ReadProfileFile(manager.profileFileName()).playerTokens, 777u);
}

TEST(ProfileManager, BackupTextRoundTripsAndBadTextChangesNothing) {
  host::TestHost host;
  ProfileManager& manager = StartManagers(host);
  manager.Profile() = Rich();
  const std::string text = manager.ToBase64Profile();
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  manager.Profile().playerStage = 2;
  std::string error;
  ASSERT_TRUE(manager.FromBase64Profile(text, &error)) << error;
  EXPECT_EQ(manager.Profile(), Rich());

  Profile badMode = Rich();
  badMode.gameMode = static_cast<GameMode>(5);
  // Each entry fails at a different point. The half text is rounded down to a multiple of four
  // (1004 characters give 502, then 500), so it still decodes as Base64 and the profile reader has
  // to notice the missing end.
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"not Base64", "this is not base64!"},
      {"line breaks", text.substr(0, 76) + "\n" + text.substr(76)},
      {"cut short", text.substr(0, text.size() / 2 / 4 * 4)},
      {"not a profile", Base64::Encode(std::vector<uint8_t>{0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 1, 'x', 11})},
      {"unknown game mode", Base64::Encode(ProfileSerializer::Serialize(badMode))},
      {"longer than any profile", std::string(ProfileManager::kMaxBackupTextChars + 4, 'A')},
      {"empty", ""},
  };
  Profile current = Rich();
  // Makes the current profile differ from the one inside the damaged texts, so a partly applied
  // restore would show.
  current.playerName = "current";
  manager.Profile() = current;
  for (const auto& [name, input] : bad) {
    SCOPED_TRACE(name);
    error.clear();
    EXPECT_FALSE(manager.FromBase64Profile(input, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(manager.Profile(), current);
  }
}

// Makes records for the half-open range from `from` up to but not including `to`, each carrying
// its own number, so a lost, repeated or reordered record breaks a comparison.
std::deque<Statistics> Records(int from, int to) {
  std::deque<Statistics> out;
  for (int n = from; n < to; ++n) {
    Statistics s;
    s.leaderbordStats.generalLeaderbordStats.currentStage = n;
    out.push_back(s);
  }
  return out;
}

TEST(ProfileManager, AnOlderProfilesQueueMovesIntoItsOwnFileOnceAndNoRecordIsEverDropped) {
  const fs::path keep = fs::temp_directory_path() / ("vexa-queue-move-" + std::to_string(::getpid()));
  fs::remove_all(keep);
  Profile old = Rich();
  old.statisticsQueue = Records(0, 3000);
  // Kept in memory so the second run can put the old file back, with records 0 to 2999 still
  // inside it.
  std::vector<uint8_t> oldBytes = ProfileSerializer::Serialize(old);
  {
    host::TestHost host;
    fs::create_directories(DataDir(host));
    ASSERT_TRUE(ProfileStore(DataDir(host)).Save(old));
    ProfileManager& manager = StartManagers(host);
    ASSERT_EQ(manager.loadStatus(), Status::Loaded);
    EXPECT_EQ(manager.Profile().statisticsQueue, Records(0, 3000));
    host.Frames(1);
    EXPECT_TRUE(ProfileStore::ReadProfileFile(manager.profileFileName()).statisticsQueue.empty())
        << "the profile is written without its queue";
    // Measured once the queue has left the profile; the same size after 2000 more records shows
    // that they went elsewhere.
    const auto profileBytes = fs::file_size(manager.profileFileName());
    // Past the old writer's cap of 4096 records: every one is kept, and the profile does not grow.
    for (const Statistics& s : Records(3000, 5000)) manager.QueueStatistics(s);
    ASSERT_TRUE(manager.SaveProfile());
    EXPECT_EQ(fs::file_size(manager.profileFileName()), profileBytes);
    host.Shutdown();
    fs::copy(DataDir(host), keep, fs::copy_options::recursive);
  }
  {
    // A kill after the move and before the profile was written again leaves the old profile with
    // its queue beside the file: the file wins, nothing is queued twice.
    host::TestHost host;
    fs::create_directories(DataDir(host));
    fs::copy(keep, DataDir(host), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    {
      std::ofstream out(DataDir(host) / "profile.vexa", std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(oldBytes.data()), static_cast<std::streamsize>(oldBytes.size()));
    }
    ProfileManager& manager = StartManagers(host);
    ASSERT_EQ(manager.loadStatus(), Status::Loaded);
    // The queue file holds 5000 records and the old profile repeats the first 3000; adding both
    // would give 8000.
    EXPECT_EQ(manager.Profile().statisticsQueue, Records(0, 5000));
  }
  fs::remove_all(keep);
}

}  // namespace
}  // namespace vexa
