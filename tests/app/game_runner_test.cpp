// The executable's modes, run in-process against a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/command_line.h"
#include "app/game_runner.h"

namespace vexa::app {
namespace {

namespace fs = std::filesystem;

class GameRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vexa-app-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int RunArgs(std::vector<std::string> args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.line) {
      err_ << parsed.error;
      return 2;
    }
    return app::Run(*parsed.line, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(GameRunnerTest, HeadlessRunStepsTheRequestedFrames) {
  ASSERT_EQ(RunArgs({"--headless", "--frames", "30", "--data-dir", dir_.string(), "--seed", "7"}), 0) << err_.str();
  EXPECT_NE(out_.str().find("ran 30 frames"), std::string::npos) << out_.str();
}

TEST_F(GameRunnerTest, DumpWritesOneLinePerDerivedValue) {
  ASSERT_EQ(RunArgs({"--dump-parameters", "--data-dir", dir_.string()}), 0) << err_.str();
  std::ifstream in(dir_ / "GameDataParameters.csv");
  ASSERT_TRUE(in) << "the dump file is missing";
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("Gun ", 0), 0u) << first;
  EXPECT_NE(first.find(','), std::string::npos);
}

TEST_F(GameRunnerTest, DamagedShippedDocumentFailsWithItsName) {
  fs::create_directories(dir_ / "res" / "GameData");
  std::ofstream(dir_ / "res" / "GameData" / "GameData.json") << R"({"GameData": {}})";
  EXPECT_EQ(RunArgs({"--dump-parameters", "--data-dir", dir_.string(), "--resources", (dir_ / "res").string()}), 1);
  EXPECT_NE(err_.str().find("GameData/GameData"), std::string::npos) << err_.str();
}

TEST(CommandLineTest, RefusesBadOptions) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--frames"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--seed", "1x"}, {"--bogus"}, {"--data-dir"}}) {
    ParseResult parsed = ParseCommandLine(args);
    EXPECT_FALSE(parsed.line.has_value()) << args[0];
    EXPECT_FALSE(parsed.error.empty());
  }
}

}  // namespace
}  // namespace vexa::app
