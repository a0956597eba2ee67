/*
 * Runs the profile tool inside the test process and checks what it prints, which status it returns
 * and which files it leaves. Tests hand an argument list to Tool and compare the captured text and
 * the bytes on disk with two fixture profiles, a new one and a richly filled one. Showing a
 * profile gives JSON and writing turns JSON into a profile, so the two are chained and must give
 * back the original bytes. Status 1 stands for input or files the tool cannot work with, 2 for a
 * command it does not know.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/profile_serializer.h"
#include "profile/profile_store.h"
#include "profile/profile_tool.h"
#include "profile_samples.h"

namespace vexa {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct ToolRun {
  int status;
  std::string out, err;
};

// The arguments start at the command, with no program name in front. Output and error text are
// captured apart, so a test can tell a result from a complaint.
ToolRun Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunProfileTool(args, out, err);
  return {status, out.str(), err.str()};
}

class ProfileToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vexa-tool-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void WriteText(const std::string& name, const std::string& text) const {
    testing::WriteBytes(Path(name), std::vector<uint8_t>(text.begin(), text.end()));
  }
  fs::path dir_;
};

TEST_F(ProfileToolTest, ShowPrintsEveryFieldByItsName) {
  const ToolRun run = Tool({"show", testing::FixturePath("rich_profile.vexa")});
  ASSERT_EQ(run.status, 0) << run.err;
  // The ordered JSON type keeps keys in the order they were printed, so the first key checked
  // below is the first one the tool wrote.
  const Json j = Json::parse(run.out);
  ASSERT_EQ(j.size(), 42u);
  EXPECT_EQ(j.begin().key(), "musicMenuPosition");
  // The literal is split because a hex escape takes in all hex digits that follow, and the c of
  // "ck" would otherwise join a4.
  EXPECT_EQ(j["playerName"], "J\xc3\xa4" "ck \xe2\x98\x85");
  // The largest 64-bit value must come through digit for digit; a detour through double would
  // round it up to 2 to the power of 64.
  EXPECT_EQ(j["totalPlayerExperience"].get<uint64_t>(), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(j["gameMode"], "Survival");
  EXPECT_EQ(j["equippedGrenadeType"], "EMPGrenade");
  EXPECT_EQ(j["upgradeLevels"]["53"], 4);
  EXPECT_EQ(j["countReplay"]["36"], 9);
  EXPECT_EQ(j["counters"]["coinsCounter"].get<uint64_t>(), 1ull << 40);
  ASSERT_EQ(j["statisticsQueue"].size(), 3u);
  const Json& first = j["statisticsQueue"][0];
  EXPECT_EQ(first["leaderbordStats"]["generalLeaderbordStats"]["currentStage"], 101);
  // Comparing the dumped text shows that the number is printed as 139.25, without extra digits.
  EXPECT_EQ(first["generalStats"]["generalGeneralStats"]["meshNetworkPowerOnTime"].dump(), "139.25");

  const ToolRun unnamed = Tool({"show", testing::FixturePath("new_profile.vexa")});
  ASSERT_EQ(unnamed.status, 0) << unnamed.err;
  // A name that was not set is shown as null, distinct from an empty string.
  EXPECT_TRUE(Json::parse(unnamed.out)["playerName"].is_null());
}

TEST_F(ProfileToolTest, WriteThenShowGivesTheSameDocumentAndTheSameFile) {
  const ToolRun shown = Tool({"show", testing::FixturePath("rich_profile.vexa")});
  WriteText("rich.json", shown.out);
  const ToolRun written = Tool({"write", Path("rich.json"), Path("copy.vexa")});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(testing::ReadBytes(Path("copy.vexa")), testing::ReadBytes(testing::FixturePath("rich_profile.vexa")));

  // Fields left out are refused, unless the document is said to be partial: they then take the
  // values of a new profile, and the tool says so.
  WriteText("partial.json", R"({"playerStage": 12, "playerName": "Ann", "countReplay": {"3": 2}})");
  const ToolRun refused = Tool({"write", Path("partial.json"), Path("partial.vexa")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("leaves out profile.musicMenuPosition"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--partial"), std::string::npos) << refused.err;
  // A refused write must leave no target file, not even an incomplete one.
  EXPECT_FALSE(fs::exists(Path("partial.vexa")));
  const ToolRun partial = Tool({"write", "--partial", Path("partial.json"), Path("partial.vexa")});
  ASSERT_EQ(partial.status, 0) << partial.err;
  // The document gives 3 of the 42 fields, which leaves 39.
  EXPECT_NE(partial.err.find("39 fields left out take their starting values"), std::string::npos) << partial.err;
  Profile expected;
  expected.playerStage = 12;
  expected.playerName = "Ann";
  expected.countReplay[3] = 2;
  EXPECT_EQ(ProfileStore::ReadProfileFile(Path("partial.vexa")), expected);
}

TEST_F(ProfileToolTest, BadInputGivesAClearErrorAndStatusOne) {
  WriteText("garbage.vexa", "not a profile at all");
  const ToolRun badFile = Tool({"show", Path("garbage.vexa")});
  EXPECT_EQ(badFile.status, 1);
  EXPECT_TRUE(badFile.out.empty());
  EXPECT_NE(badFile.err.find("garbage.vexa"), std::string::npos) << badFile.err;
  EXPECT_EQ(Tool({"show", Path("missing.vexa")}).status, 1);

  // Among the values, 3000000000 is above 2147483647, the largest 32-bit int, and "1" and "01" are
  // different JSON keys that name the same number in the map.
  const std::vector<std::pair<const char*, const char*>> documents = {
      {"not JSON", "{"},
      {"not an object", "[1]"},
      {"unknown field", R"({"playerLevle": 2})"},
      {"int out of range", R"({"playerLevel": 3000000000})"},
      {"negative unsigned", R"({"playerTokens": -1})"},
      {"fraction for an int", R"({"playerStage": 1.5})"},
      {"unknown enumeration name", R"({"gameMode": "Arcade"})"},
      {"map key that is not a number", R"({"perks": {"x": 1}})"},
      {"map key repeated", R"({"perks": {"1": 1, "01": 2}})"},
      {"unknown statistics field", R"({"statisticsQueue": [{"generalStats": {"nope": 1}}]})"},
      {"string for a bool", R"({"musicEnabled": "yes"})"},
  };
  for (const auto& [name, text] : documents) {
    SCOPED_TRACE(name);
    WriteText("bad.json", text);
    const ToolRun run = Tool({"write", Path("bad.json"), Path("out.vexa")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bad.json"), std::string::npos) << run.err;
    // The rounds share this output name, so a file written for one document would fail the later
    // rounds too.
    EXPECT_FALSE(fs::exists(Path("out.vexa")));
  }
  const ToolRun unknown = Tool({"frobnicate"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown command \"frobnicate\""), std::string::npos) << unknown.err;
}

TEST_F(ProfileToolTest, WriteKeepsTheReplacedFileAndLeavesNoTemporaryFileBehind) {
  const ToolRun shown = Tool({"show", testing::FixturePath("rich_profile.vexa")});
  WriteText("rich.json", shown.out);
  // The target starts as a readable profile, so the write has something worth keeping as the
  // backup.
  fs::copy_file(testing::FixturePath("new_profile.vexa"), Path("game.vexa"));
  ASSERT_EQ(Tool({"write", Path("rich.json"), Path("game.vexa")}).status, 0);
  EXPECT_EQ(testing::ReadBytes(Path("game.vexa.bak")), testing::ReadBytes(testing::FixturePath("new_profile.vexa")));
  EXPECT_EQ(testing::ReadBytes(Path("game.vexa")), testing::ReadBytes(testing::FixturePath("rich_profile.vexa")));

  // A target that cannot be replaced (a folder in the way): the write fails and cleans up after itself.
  fs::create_directories(dir_ / "taken" / "inside");
  // A file cannot be renamed over a folder, so the last step of the write fails; a temporary file
  // made before that has to be removed again.
  const ToolRun failed = Tool({"write", Path("rich.json"), Path("taken")});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("taken"), std::string::npos) << failed.err;
  EXPECT_FALSE(fs::exists(Path("taken.tmp")));
  EXPECT_TRUE(fs::exists(dir_ / "taken" / "inside"));
}

// Writing over a damaged profile is how a player repairs one by hand; the good backup beside it
// is then the last copy of their progress and must not be replaced by the damaged file.
TEST_F(ProfileToolTest, ADamagedFileNeverReplacesTheBackupBesideIt) {
  const ToolRun shown = Tool({"show", testing::FixturePath("rich_profile.vexa")});
  WriteText("rich.json", shown.out);
  WriteText("game.vexa", "not a profile");
  // With damaged text as the profile and a good backup beside it, the outcomes can be told apart:
  // the backup stays as it was, the damaged bytes move to the .bad name, and the new profile takes
  // the old name.
  fs::copy_file(testing::FixturePath("new_profile.vexa"), Path("game.vexa.bak"));
  const ToolRun run = Tool({"write", Path("rich.json"), Path("game.vexa")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::ReadBytes(Path("game.vexa.bak")), testing::ReadBytes(testing::FixturePath("new_profile.vexa")));
  const std::string damaged = "not a profile";
  EXPECT_EQ(testing::ReadBytes(Path("game.vexa.bad")), std::vector<uint8_t>(damaged.begin(), damaged.end()));
  // The error stream names the file kept aside even though the run succeeds with status 0.
  EXPECT_NE(run.err.find("game.vexa.bad"), std::string::npos) << run.err;
  EXPECT_EQ(testing::ReadBytes(Path("game.vexa")), testing::ReadBytes(testing::FixturePath("rich_profile.vexa")));
}

}  // namespace
}  // namespace vexa
