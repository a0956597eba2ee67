#include "tests/server/server_test_support.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sqlite3.h>

#include <random>

#include "profile/base64.h"
#include "profile/profile_serializer.h"
#include "server/form_fields.h"
#include "server/leaderboard_statistics.h"
#include "server/request_guard.h"

namespace vexa::server::test {

std::string Encode(const std::string& text) { return FormFields::Escape(text); }

std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [k, v] : fields) {
    if (!body.empty()) body += '&';
    body += Encode(k) + "=" + Encode(v);
  }
  return body;
}

// Walks the server's own definitions, so a path in `values` that matches none of them is left out
// rather than added.
std::string StatisticsText(const std::map<std::string, double>& values) {
  nlohmann::ordered_json doc;
  for (const auto& d : LeaderboardStatistics::Definitions()) {
    const std::string path = std::string(d.group) + "/" + d.section + "/" + d.inputKey;
    auto it = values.find(path);
    const double v = it == values.end() ? 0.0 : it->second;
    if (d.fractional) {
      doc[d.group][d.section][d.inputKey] = v;
    } else {
      // The cast makes a whole count print as 0, not 0.0; a test that searches the text for
      // "tokensMined":0 relies on that.
      doc[d.group][d.section][d.inputKey] = static_cast<int64_t>(v);
    }
  }
  return doc.dump();
}

std::string BackupText(int stage, int queued) {
  Profile profile;
  // The escaped bytes are one non-ASCII UTF-8 character, so the backup carries more than plain
  // ASCII.
  profile.playerName = "Jack \xe2\x98\x85 " + std::to_string(stage);
  profile.playerStage = stage;
  for (int i = 0; i < queued; ++i) profile.statisticsQueue.emplace_back();
  const auto bytes = ProfileSerializer::Serialize(profile);
  return Base64::Encode(bytes);
}

// A throw-away self-signed certificate for 127.0.0.1.
void WriteSelfSigned(const std::filesystem::path& cert, const std::filesystem::path& key) {
  EVP_PKEY* pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  ASSERT_NE(pkey, nullptr);
  X509* x = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, pkey);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  ASSERT_GT(X509_sign(x, pkey, EVP_sha256()), 0);
  FILE* f = fopen(cert.c_str(), "w");
  PEM_write_X509(f, x);
  fclose(f);
  f = fopen(key.c_str(), "w");
  PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  fclose(f);
  X509_free(x);
  EVP_PKEY_free(pkey);
}

TableCounts CountRows(const std::filesystem::path& db) {
  sqlite3* handle = nullptr;
  TableCounts counts;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << db;
    // SQLite usually hands back a handle even when opening fails, and it must still be closed.
    sqlite3_close(handle);
    return counts;
  }
  auto count = [&](const char* table) -> int64_t {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    // Stays -1 if the query fails, so a missing table can't pass for an empty one.
    int64_t n = -1;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
      n = sqlite3_column_int64(stmt, 0);
    }
    // An unfinalized statement would make sqlite3_close refuse to close the handle.
    sqlite3_finalize(stmt);
    return n;
  };
  counts.users = count("users");
  counts.backups = count("backups");
  counts.counters = count("counters");
  counts.totals = count("totals");
  sqlite3_close(handle);
  return counts;
}

void ServerFixture::SetUp() {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("vexa-server-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
  config_.db = dir_ / "backend.db";
  config_.requestOffset = kOffset;
  config_.gameId = "vexa";
  config_.threads = 4;
  // Read on every call, so a test moves the server's time by storing to now_, which is atomic
  // because server threads may read it meanwhile.
  config_.clock = [this] { return now_.load(); };
  config_.log = [this](const std::string& line) {
    std::lock_guard lock(logMutex_);
    log_ += line + "\n";
  };
  server_ = std::make_unique<BackendServer>(config_);
  ASSERT_TRUE(server_->Start()) << server_->error();
  client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  client_->set_read_timeout(30, 0);
}

void ServerFixture::TearDown() {
  // The server goes before the folder holding its database, and while the clock and log its
  // callbacks use still exist.
  client_.reset();
  server_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Builds the server from config_ as it is now, so limits changed after SetUp take effect here. The
// client is rebuilt too, since the new server may get another port.
void ServerFixture::Restart() {
  client_.reset();
  server_.reset();
  server_ = std::make_unique<BackendServer>(config_);
  ASSERT_TRUE(server_->Start()) << server_->error();
  client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
}

httplib::Headers ServerFixture::Signed(const std::string& device) const {
  // Loaded once, so the ID and the date header agree even if the clock is moved meanwhile.
  const int64_t t = now_.load();
  return {{"X-Request-ID", RequestGuard::RequestId("vexa", t, kOffset)},
          {"X-Request-DateTime", std::to_string(t)},
          {"X-Game-ID", "vexa"},
          {"X-User-ID", device},
          {"X-Build-Version", "0.1.0"}};
}

httplib::Result ServerFixture::Post(const std::string& path, const std::string& body, const httplib::Headers& headers) {
  return client_->Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
}

httplib::Result ServerFixture::Post(const std::string& path,
                                    const std::vector<std::pair<std::string, std::string>>& fields,
                                    const std::string& device) {
  return Post(path, FormBody(fields), Signed(device));
}

httplib::Result ServerFixture::Get(const std::string& pathAndQuery, const std::string& device) {
  return client_->Get(pathAndQuery.c_str(), Signed(device));
}

void ServerFixture::CreateUser(const std::string& device) {
  auto r = Post("/api/v1/user/", {{"UserID", device}}, device);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
}

nlohmann::json ServerFixture::Json(const httplib::Result& r) {
  if (!r) {
    ADD_FAILURE() << "no response";
    return {};
  }
  EXPECT_EQ(r->status, 200) << r->body;
  // With exceptions off, bad JSON gives a discarded value that the next check reports as a
  // failure.
  auto doc = nlohmann::json::parse(r->body, nullptr, false);
  EXPECT_FALSE(doc.is_discarded()) << r->body;
  return doc;
}

std::string ServerFixture::Log() {
  std::lock_guard lock(logMutex_);
  return log_;
}

}  // namespace vexa::server::test
