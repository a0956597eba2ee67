/*
 * Checks that a profile survives on disk through saves, damage and simulated kills, that
 * out-of-range values are repaired or refused, and that Base64 is strict. The store tests set up
 * files through Save or by writing raw bytes to the profile, backup or temporary path, then load
 * them, often with a second ProfileStore so that the result comes from disk. They judge by status,
 * profile, message and the files moved aside. A crash point has to be set on the same object whose
 * Save it interrupts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "profile/base64.h"
#include "profile/profile_serializer.h"
#include "profile/profile_store.h"
#include "profile/profile_validator.h"
#include "profile_samples.h"

namespace vexa {
namespace {

namespace fs = std::filesystem;
using Status = ProfileStore::LoadStatus;
using testing::ReadBytes;
using testing::RichProfile;
using testing::WriteBytes;

class ProfileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vexa-store-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run can leave a directory whose process id comes round again, and stale files there
    // would upset a test that expects no profile at first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Looks at the names directly inside dir_. Directory order is unspecified, so callers rely on
  // the count or on there being a single match.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename().string().find(".bad-") != std::string::npos) found.push_back(e.path());
    }
    return found;
  }

  // Tests call this again to build the expected value, so RichProfile has to return an equal
  // profile each time; the name tells one save from another.
  Profile Named(const std::string& name) const {
    Profile p = RichProfile();
    p.playerName = name;
    return p;
  }

  fs::path dir_;
  ProfileLimits limits_;
};

TEST_F(ProfileStoreTest, SaveThenLoadKeepsTheProfileAndTheOneBeforeIt) {
  ProfileStore store(dir_);
  EXPECT_EQ(store.Load(limits_).status, Status::NoProfile);
  ASSERT_TRUE(store.Save(Named("first")));
  ASSERT_TRUE(store.Save(Named("second")));
  const auto loaded = ProfileStore(dir_).Load(limits_);
  EXPECT_EQ(loaded.status, Status::Loaded);
  EXPECT_EQ(loaded.profile, Named("second"));
  EXPECT_EQ(ProfileStore::ReadProfileFile(store.backupFile()), Named("first"));
  EXPECT_FALSE(fs::exists(store.tempFile()));
}

TEST_F(ProfileStoreTest, AShorterSaveAfterALongerOneLoadsTheShorter) {
  ProfileStore store(dir_);
  Profile longer = RichProfile();
  for (int i = 0; i < 20; ++i) longer.statisticsQueue.push_back(testing::SampleStatistics(i));
  Profile shorter = longer;
  shorter.statisticsQueue.clear();
  ASSERT_TRUE(store.Save(longer));
  const auto longSize = fs::file_size(store.file());
  ASSERT_TRUE(store.Save(shorter));
  // Loading alone would not show that the file was shortened, since bytes after the end are
  // tolerated, so the size is compared as well.
  EXPECT_LT(fs::file_size(store.file()), longSize);
  EXPECT_EQ(ProfileStore(dir_).Load(limits_).profile, shorter);
}

TEST_F(ProfileStoreTest, OlderSavesWithBytesAfterTheEndStillLoad) {
  // Saves written in place without shortening leave the tail of a longer stream behind.
  ProfileStore store(dir_);
  auto bytes = ProfileSerializer::Serialize(Named("short"));
  const auto longer = ProfileSerializer::Serialize(Named("a much longer name than the other one"));
  // The tail starts 40 bytes before the short stream's length: with streams of, say, 1000 and 1032
  // bytes, bytes 960 to 1031 of the longer one are added. Load has to stop where the first stream
  // ends.
  bytes.insert(bytes.end(), longer.begin() + static_cast<std::ptrdiff_t>(bytes.size()) - 40, longer.end());
  WriteBytes(store.file(), bytes);
  const auto loaded = store.Load(limits_);
  EXPECT_EQ(loaded.status, Status::Loaded);
  EXPECT_EQ(loaded.profile, Named("short"));
}

TEST_F(ProfileStoreTest, ABadFileFallsBackToTheBackupAndIsKeptAside) {
  ProfileStore store(dir_);
  ASSERT_TRUE(store.Save(Named("good")));
  ASSERT_TRUE(store.Save(Named("newest")));
  const auto good = ReadBytes(store.file());
  struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Damage> damages = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"empty", {}},
      {"not a profile", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    WriteBytes(store.file(), d.bytes);
    // Both files are written anew each round because the previous load moved the profile file
    // aside and may have put the recovered one in its place.
    WriteBytes(store.backupFile(), ProfileSerializer::Serialize(Named("good")));
    const auto loaded = ProfileStore(dir_).Load(limits_);
    EXPECT_EQ(loaded.status, Status::LoadedFromBackup);
    EXPECT_EQ(loaded.profile, Named("good"));
    EXPECT_NE(loaded.message.find("moved aside"), std::string::npos) << loaded.message;
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), d.bytes);
    fs::remove(aside[0]);
  }
}

TEST_F(ProfileStoreTest, BothBadMovesThemAsideAndSaysSo) {
  ProfileStore store(dir_);
  WriteBytes(store.file(), {0, 1, 2});
  WriteBytes(store.backupFile(), {9, 9});
  const auto loaded = store.Load(limits_);
  EXPECT_EQ(loaded.status, Status::Unreadable);
  EXPECT_FALSE(loaded.profile.has_value());
  // The colon matters: without it, the name of the backup, profile.vexa.bak, would satisfy this
  // search too.
  EXPECT_NE(loaded.message.find("profile.vexa:"), std::string::npos) << loaded.message;
  EXPECT_NE(loaded.message.find("profile.vexa.bak:"), std::string::npos) << loaded.message;
  EXPECT_EQ(MovedAside().size(), 2u);
  EXPECT_FALSE(fs::exists(store.file()));
  // The next save starts fresh and never touches the files kept aside.
  ASSERT_TRUE(store.Save(Profile{}));
  EXPECT_EQ(store.Load(limits_).status, Status::Loaded);
  EXPECT_EQ(MovedAside().size(), 2u);
}

TEST_F(ProfileStoreTest, AnInterruptedSaveLeavesTheLastGoodProfileLoadable) {
  {
    // Stopped with the new file written but not yet renamed in: the old file is untouched.
    ProfileStore store(dir_);
    ASSERT_TRUE(store.Save(Named("before")));
    store.SetCrashPointForTests(ProfileStore::CrashPoint::AfterTempWritten);
    EXPECT_FALSE(store.Save(Named("lost")));
    WriteBytes(store.tempFile(), {0, 1});  // a crash mid-write leaves a torn temporary file
    const auto loaded = ProfileStore(dir_).Load(limits_);
    EXPECT_EQ(loaded.status, Status::Loaded);
    EXPECT_EQ(loaded.profile, Named("before"));
  }
  fs::remove_all(dir_);
  {
    // Stopped between keeping the backup and renaming the new file in: the complete new file wins.
    ProfileStore store(dir_);
    ASSERT_TRUE(store.Save(Named("before")));
    store.SetCrashPointForTests(ProfileStore::CrashPoint::AfterBackupRotated);
    EXPECT_FALSE(store.Save(Named("after")));
    EXPECT_FALSE(fs::exists(store.file()));
    // With that file torn as well, the backup still holds the profile before.
    const std::vector<uint8_t> complete = ReadBytes(store.tempFile());
    WriteBytes(store.tempFile(), {7});
    EXPECT_EQ(ProfileStore(dir_).Load(limits_).profile, Named("before"));
    WriteBytes(store.tempFile(), complete);
    // The load above may have put the backup back as the profile file, which would win over the
    // temporary file. Removing it restores the interrupted state, and does nothing if it is
    // absent.
    fs::remove(store.file());
    ProfileStore recovering(dir_);
    const auto loaded = recovering.Load(limits_);
    // The status says backup although the profile came from the temporary file: it tells that the
    // profile file itself could not serve.
    EXPECT_EQ(loaded.status, Status::LoadedFromBackup);
    EXPECT_EQ(loaded.profile, Named("after"));
    // The recovered save is the profile file at once, before anything else is written ...
    EXPECT_FALSE(fs::exists(store.tempFile()));
    EXPECT_EQ(ProfileStore::ReadProfileFile(store.file()), Named("after"));
    // ... so a kill in the middle of the next save still finds it, not the backup one save older.
    recovering.SetCrashPointForTests(ProfileStore::CrashPoint::DuringTempWrite);
    EXPECT_FALSE(recovering.Save(Named("next")));
    const auto afterKill = ProfileStore(dir_).Load(limits_);
    EXPECT_EQ(afterKill.status, Status::Loaded);
    EXPECT_EQ(afterKill.profile, Named("after"));
  }
}

TEST_F(ProfileStoreTest, ADamagedFileNeverReplacesAGoodBackup) {
  ProfileStore store(dir_);
  ASSERT_TRUE(store.Save(Named("good")));
  ASSERT_TRUE(store.Save(Named("newer")));
  WriteBytes(store.file(), {1, 2, 3});  // damaged behind the store's back
  ProfileStore other(dir_);
  // This store has not loaded anything, so Save itself has to check the file it is about to
  // rotate. The damaged one is moved aside, "good" stays the backup, and "newer" is lost.
  ASSERT_TRUE(other.Save(Named("third")));
  EXPECT_EQ(ProfileStore::ReadProfileFile(store.backupFile()), Named("good"));
  EXPECT_EQ(MovedAside().size(), 1u);
}

TEST(ProfileValidator, RepairsWhatItCanAndRefusesUnknownEnumerations) {
  ProfileLimits limits;
  limits.maxCourage = 5;
  // Maps an upgrade to its number of levels: upgrade 0 allows 1 to 10 and upgrade 1 allows 1 to 3,
  // so below 11 becomes 10 and 0 becomes 1.
  limits.upgradeLevelCounts = {{0, 10}, {1, 3}};
  Profile p;
  // Missing entries are put back rather than refused: upgrade 53 returns at level 1, perk 0 at 3,
  // and the animation list with four entries.
  p.upgradeLevels.erase(53);
  p.perks.erase(0);
  p.battleGearLockAnimation.clear();
  p.upgradeLevels[0] = 11;  // above its table
  p.upgradeLevels[1] = 0;   // levels count from 1
  p.upgradeLevels[2] = 99;  // no table known: left alone
  p.perks[5] = -2;
  p.explosionGrenadeQuantity = -1;
  p.empGrenadeQuantity = -3;
  p.playerCourage = 9;
  limits.maxBalance = Profile::kMaxBalance;
  p.totalPlayerExperience = 0xFFFFFFFFFFFFFFFFull;  // the sample profile's on-disk value
  p.playerTokens = Profile::kMaxBalance + 1;
  p.playerExperience = Profile::kMaxBalance;  // at the ceiling: kept
  const ProfileCheck check = ProfileValidator::Check(p, limits);
  ASSERT_TRUE(check.accepted) << check.error;
  EXPECT_EQ(p.upgradeLevels.at(53), 1);
  EXPECT_EQ(p.perks.at(0), 3);
  EXPECT_EQ(p.battleGearLockAnimation.size(), 4u);
  EXPECT_EQ(p.upgradeLevels.at(0), 10);
  EXPECT_EQ(p.upgradeLevels.at(1), 1);
  EXPECT_EQ(p.upgradeLevels.at(2), 99);
  EXPECT_EQ(p.perks.at(5), 0);
  EXPECT_EQ(p.explosionGrenadeQuantity, 0);
  EXPECT_EQ(p.empGrenadeQuantity, 0);
  EXPECT_EQ(p.playerCourage, 5);
  EXPECT_EQ(p.totalPlayerExperience, Profile::kMaxBalance);
  EXPECT_EQ(p.playerTokens, Profile::kMaxBalance);
  EXPECT_EQ(p.playerExperience, Profile::kMaxBalance);
  // The search is case-sensitive, so totalPlayerExperience, with its capital P, does not match
  // playerExperience, and the value at the ceiling can be shown to be unreported.
  const std::string all = ::testing::PrintToString(check.repairs);
  EXPECT_EQ(all.find("playerExperience:"), std::string::npos) << all;
  for (const char* field : {"upgradeLevels[0]", "perks[5]", "empGrenadeQuantity", "playerCourage", "battleGearLockAnimation",
                            "totalPlayerExperience", "playerTokens"}) {
    EXPECT_NE(all.find(field), std::string::npos) << field << " not reported in " << all;
  }

  Profile untouched;
  const Profile before = untouched;
  EXPECT_TRUE(ProfileValidator::Check(untouched, limits).repairs.empty());
  EXPECT_EQ(untouched, before);

  Profile badMode;
  badMode.gameMode = static_cast<GameMode>(2);
  EXPECT_FALSE(ProfileValidator::Check(badMode, limits).accepted);
  Profile badGrenade;
  badGrenade.equippedGrenadeType = static_cast<GrenadeType>(-1);
  EXPECT_FALSE(ProfileValidator::Check(badGrenade, limits).accepted);
}

TEST_F(ProfileStoreTest, AProfileTheChecksRefuseIsTreatedAsABadFile) {
  ProfileStore store(dir_);
  Profile bad;
  bad.gameMode = static_cast<GameMode>(7);
  // The bytes parse correctly and only the value is wrong, so the refusal has to come from the
  // checks Load runs with limits_.
  WriteBytes(store.file(), ProfileSerializer::Serialize(bad));
  ASSERT_TRUE(ProfileStore(fs::path(dir_ / "elsewhere")).Save(Named("good")));
  fs::rename(dir_ / "elsewhere" / "profile.vexa", store.backupFile());
  const auto loaded = store.Load(limits_);
  EXPECT_EQ(loaded.status, Status::LoadedFromBackup);
  EXPECT_NE(loaded.message.find("gameMode"), std::string::npos) << loaded.message;
}

TEST(Base64, EncodesAndDecodesStrictly) {
  const std::vector<std::pair<std::string, std::string>> known = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"}};
  // One leftover byte gives two characters and two pads, two give three and one. The last case
  // reaches the end of the alphabet: ff fe fd splits into 63, 63, 59 and 61, written //79.
  for (const auto& [plain, text] : known) {
    const std::vector<uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(Base64::Encode(bytes), text);
    EXPECT_EQ(Base64::Decode(text), bytes) << text;
  }
  // Besides wrong padding, whitespace and the URL alphabet's - and _, leftover bits that are not
  // zero are refused: in Zh== the h is 33, binary 100001, and its low four bits would have to be
  // 0.
  for (const char* bad : {"Zg", "Zg=", "Zm9", "Zg==Zg==", "Z===", "Zh==", "Zm9=", "Zm 9v", "Zm9v\n", "Zm-v", "Zm_v", "===="}) {
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
  }
  // The explicit length keeps the four zero bytes in the view; a plain literal would end at Zm8=,
  // which is valid.
  EXPECT_FALSE(Base64::Decode(std::string_view("Zm8=\0\0\0\0", 8)).has_value());
}

}  // namespace
}  // namespace vexa
