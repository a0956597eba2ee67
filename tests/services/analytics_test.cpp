/*
 * Checks the path of an analytics event from the static Send through the current sink to a line of
 * JSON in a file. The file sink is tried alone first, for its format, its appending and its
 * behaviour when it can't write; the last test then goes through Analytics with the default sink
 * and a replacement. TestHost supplies the folders, clock and log that these tests inspect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/test_host.h"
#include "services/analytics.h"
#include "services/file_analytics_sink.h"

namespace vexa {
namespace {

// A file that can't be opened yields no lines, so a missing file shows up as a wrong count.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FileAnalyticsSink, FormatsOneCompactObjectPerEvent) {
  // Given out of order on purpose of the check below: the line lists the keys alphabetically, from
  // ok to stage_num.
  AnalyticsValues values{{"stage_num", int64_t{3}}, {"perk_1", std::string("NA")}, {"ok", true}, {"ratio", 0.5}};
  EXPECT_EQ(FileAnalyticsSink::FormatLine("stage_launch", values, 1700000000),
            R"({"event":"stage_launch","time":1700000000,"values":{"ok":true,"perk_1":"NA","ratio":0.5,"stage_num":3}})");
  // Without a time the key is left out altogether, while empty values still appear as {}.
  EXPECT_EQ(FileAnalyticsSink::FormatLine("app_launch", {}, std::nullopt), R"({"event":"app_launch","values":{}})");
  // Text from outside (a player name) with broken UTF-8 still makes a readable line.
  std::string line = FileAnalyticsSink::FormatLine("name", {{"name", std::string("ab\xff")}}, std::nullopt);
  // The byte 0xff never occurs in valid UTF-8, and the JSON library's dump throws on it by
  // default, so the sink has to handle such text itself.
  EXPECT_TRUE(nlohmann::json::accept(line));
}

TEST(FileAnalyticsSink, AppendsLinesAcrossSinksAndCreatesTheFolder) {
  host::TestHost host;
  auto file = host.tempDir() / "nested" / "analytics.jsonl";
  {
    FileAnalyticsSink sink(file, [] { return int64_t{42}; });
    sink.SendEvent("a", {{"n", int64_t{1}}});
    sink.SendEvent("b", {});
    // Each line reaches the file at once, not when the sink closes.
    EXPECT_EQ(ReadLines(file).size(), 2u);
  }
  // A second sink on the same path must add to the two lines already there; truncating on open
  // would leave one.
  FileAnalyticsSink again(file);
  again.SendEvent("c", {});
  auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["values"]["n"], 1);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["time"], 42);
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "c");
}

TEST(FileAnalyticsSink, UnwritableFileIsReportedOnceAndNeverThrows) {
  host::TestHost host;
  auto blocker = host.application().persistentDataPath() / "not_a_folder";
  // The temporary stream closes at the end of this statement, leaving a regular file where the
  // sink needs a folder, so its path can't be created.
  std::ofstream(blocker) << "x";
  FileAnalyticsSink sink(blocker / "analytics.jsonl");
  EXPECT_NO_THROW(sink.SendEvent("a", {}));
  EXPECT_NO_THROW(sink.SendEvent("b", {}));
  int warnings = 0;
  // Each comparison adds 0 or 1, so two failed sends with one report give 1.
  for (const auto& line : host.logLines()) warnings += line.text.find("analytics") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// Keeps the names in the caller's vector, because the sink itself is handed over to Analytics.
// That vector must outlive any sending through the sink.
class RecordingSink : public AnalyticsSink {
 public:
  explicit RecordingSink(std::vector<std::string>& names) : names_(names) {}
  void SendEvent(std::string_view eventName, const AnalyticsValues&) override { names_.emplace_back(eventName); }

 private:
  std::vector<std::string>& names_;
};

TEST(Analytics, DefaultSinkWritesToThePersistentFolderAndCanBeReplaced) {
  host::TestHost host;
  Analytics::Send("app_launch", {});
  auto lines = ReadLines(host.application().persistentDataPath() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  auto event = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(event["event"], "app_launch");
  EXPECT_EQ(event["time"], host.clock().NowUnixSeconds());

  std::vector<std::string> names;
  Analytics::Instance().SetSink(std::make_unique<RecordingSink>(names));
  Analytics::Send("stage_launch", {});
  EXPECT_EQ(names, std::vector<std::string>{"stage_launch"});
  // Still the one line from before the swap: the new sink takes the place of the file sink rather
  // than joining it.
  EXPECT_EQ(ReadLines(host.application().persistentDataPath() / "analytics.jsonl").size(), 1u);
}

}  // namespace
}  // namespace vexa
