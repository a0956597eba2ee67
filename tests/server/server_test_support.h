// Starts the real backend on a free loopback port with a clock the test turns, and talks to it
// with signed requests exactly as the game would; also peeks into the database file to prove
// that refused requests stored nothing.
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/backend_server.h"

namespace vexa::server::test {

// Percent-encodes everything but the unreserved characters, as a form encoder must.
std::string Encode(const std::string& text);
std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);

// A statistics text with every key the game writes, all zero except the given
// "Group/Section/key" values.
std::string StatisticsText(const std::map<std::string, double>& values = {});

// The backup text of a real profile, as the game sends it; `stage` tells backups apart and
// `queued` statistics records make it larger.
std::string BackupText(int stage = 1, int queued = 0);

// A throw-away self-signed certificate for 127.0.0.1.
void WriteSelfSigned(const std::filesystem::path& cert, const std::filesystem::path& key);

struct TableCounts {
  int64_t users = 0, backups = 0, counters = 0, totals = 0;
  bool operator==(const TableCounts&) const = default;
};
TableCounts CountRows(const std::filesystem::path& db);

class ServerFixture : public ::testing::Test {
 public:
  static constexpr int64_t kOffset = 123456;
  static constexpr int64_t kStart = 1700000000;

  void SetUp() override;
  void TearDown() override;
  // Stops and starts the server again on the same database file.
  void Restart();

  httplib::Headers Signed(const std::string& device = "device-1") const;
  httplib::Result Post(const std::string& path, const std::string& body, const httplib::Headers& headers);
  httplib::Result Post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                       const std::string& device = "device-1");
  httplib::Result Get(const std::string& pathAndQuery, const std::string& device = "device-1");
  // Creates the user and asserts it worked.
  void CreateUser(const std::string& device);
  nlohmann::json Json(const httplib::Result& r);
  std::string Log();

  std::filesystem::path dir_;
  ServerConfig config_;
  std::atomic<int64_t> now_{kStart};
  std::mutex logMutex_;
  std::string log_;
  std::unique_ptr<BackendServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace vexa::server::test
