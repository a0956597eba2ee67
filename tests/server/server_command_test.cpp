// vexa-server as scripts use it: it prints the port it bound, refuses to start without its
// settings, and serves HTTPS when given a certificate.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <fstream>
#include <random>

#include "server/request_guard.h"
#include "tests/server/server_test_support.h"

namespace vexa::server::test {
namespace {

// The random number in the name keeps the databases and certificates of tests running at the same
// time apart. Each test removes its own directory as its last step.
std::filesystem::path TempDir() {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / ("vexa-server-cmd-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs the executable with a pipe on its stdout; the caller reads and stops it.
struct Child {
  // Stays -1 while there is no process to stop. The destructor checks it because kill with -1
  // would signal every process this user may signal.
  pid_t pid = -1;
  FILE* out = nullptr;
  // Covers a test that leaves early through a failed ASSERT: the server is told to stop and then
  // reaped, so neither a running process nor a zombie outlives the test.
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    if (out) fclose(out);
  }
  // Gives the exit code, or -1 when a signal ended the process. A result of 0 after SIGTERM
  // therefore means the server caught the signal and exited by itself. Clearing pid keeps the
  // destructor from signalling a number the system may have handed to another process.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// Returns void because the ASSERT macros need it, and takes args by value because execv wants
// writable char pointers, which a.data() gives only on strings that are not const.
void Spawn(Child& child, std::vector<std::string> args) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  child.pid = fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    // The copy on descriptor 1 survives execv, so the program's stdout goes into the pipe and both
    // original descriptors can be closed.
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    std::string exe = VEXA_SERVER_EXE;
    argv.push_back(exe.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the test process, which would otherwise run or be written twice.
    _exit(127);
  }
  // The parent must drop its own write end, or fgets would never see end of file when the child
  // exits without printing a line.
  close(fds[1]);
  child.out = fdopen(fds[0], "r");
}

TEST(ServerCommandTest, PrintsTheBoundPortAndServes) {
  const auto dir = TempDir();
  Child child;
  // Port 0 lets the system pick a free port, so the real number is known only from the line the
  // server prints.
  Spawn(child, {"--listen", "127.0.0.1:0", "--db", (dir / "b.db").string(), "--request-offset", "42"});
  char line[256] = {};
  // Blocks until the server has printed its line, so this read also serves as the wait for
  // start-up.
  ASSERT_NE(fgets(line, sizeof line, child.out), nullptr);
  int port = 0;
  ASSERT_EQ(sscanf(line, "listening on 127.0.0.1:%d", &port), 1) << line;

  httplib::Client client("127.0.0.1", port);
  const int64_t t = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
  // The id is computed from the same game name, second and offset as the headers and the command
  // line carry; 42 here has to follow --request-offset above.
  httplib::Headers h = {{"X-Request-ID", RequestGuard::RequestId("vexa", t, 42)},
                        {"X-Request-DateTime", std::to_string(t)},
                        {"X-Game-ID", "vexa"},
                        {"X-User-ID", "cli-device"}};
  auto r = client.Post("/api/v1/user/", h, "UserID=cli-device", "application/x-www-form-urlencoded");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  kill(child.pid, SIGTERM);
  EXPECT_EQ(child.Wait(), 0);
  std::filesystem::remove_all(dir);
}

TEST(ServerCommandTest, RefusesToStartWithoutItsSettings) {
  const auto dir = TempDir();
  const std::string db = (dir / "b.db").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--db", db},                                              // no request offset
      {"--request-offset", "1"},                                 // no database
      {"--db", db, "--request-offset", "x"},
      {"--db", db, "--request-offset", "1", "--listen", "nowhere"},
      {"--db", db, "--request-offset", "1", "--tls-cert", "only-a-cert.pem", "--listen", "127.0.0.1:0"},
      {"--db", db, "--request-offset", "1", "--bogus", "1"},
  };
  for (const auto& args : cases) {
    Child child;
    Spawn(child, args);
    // No signal is sent first, so every case in the table must make the program exit by itself.
    EXPECT_NE(child.Wait(), 0) << args.back();
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerCommandTest, ServesHttpsWithACertificate) {
  const auto dir = TempDir();
  WriteSelfSigned(dir / "cert.pem", dir / "key.pem");
  ServerConfig config;
  config.db = dir / "b.db";
  config.requestOffset = 7;
  config.tlsCert = dir / "cert.pem";
  config.tlsKey = dir / "key.pem";
  config.log = [](const std::string&) {};
  BackendServer server(config);
  ASSERT_TRUE(server.Start()) << server.error();
  EXPECT_TRUE(server.tls());
  EXPECT_EQ(server.baseUrl(), "https://127.0.0.1:" + std::to_string(server.port()) + "/");

  httplib::SSLClient client("127.0.0.1", server.port());
  client.set_ca_cert_path((dir / "cert.pem").c_str());
  client.enable_server_certificate_verification(false);  // self-signed without a SAN
  const int64_t t = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
  httplib::Headers h = {{"X-Request-ID", RequestGuard::RequestId("vexa", t, 7)},
                        {"X-Request-DateTime", std::to_string(t)},
                        {"X-Game-ID", "vexa"},
                        {"X-User-ID", "tls-device"}};
  auto r = client.Post("/api/v1/user/", h, "UserID=tls-device", "application/x-www-form-urlencoded");
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  EXPECT_EQ(r->status, 200);

  // Plain HTTP to the TLS port gets nothing.
  httplib::Client plain("127.0.0.1", server.port());
  // Bounds the wait in case the server keeps the connection open, waiting for a TLS handshake that
  // never comes.
  plain.set_read_timeout(2, 0);
  auto p = plain.Post("/api/v1/user/", h, "UserID=tls-device", "application/x-www-form-urlencoded");
  EXPECT_TRUE(!p || p->status != 200);
  server.Stop();
  std::filesystem::remove_all(dir);
}

TEST(ServerCommandTest, StartFailsCleanlyOnABadSetup) {
  const auto dir = TempDir();
  ServerConfig config;
  config.log = [](const std::string&) {};
  {
    // The inner blocks destroy each server before the next one is built from the changed config.
    BackendServer server(config);  // no database
    EXPECT_FALSE(server.Start());
    EXPECT_FALSE(server.error().empty());
  }
  config.db = dir / "missing-folder" / "b.db";
  {
    BackendServer server(config);
    EXPECT_FALSE(server.Start());
  }
  // The database path is good again, so only the space in the base path can make this start fail.
  config.db = dir / "b.db";
  config.basePath = "/a b/";
  {
    BackendServer server(config);
    EXPECT_FALSE(server.Start());
  }
  config.basePath = "/vexa/";
  // Stays running to the end of the test, because the next check needs its port to be taken.
  BackendServer server(config);
  ASSERT_TRUE(server.Start()) << server.error();
  EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()) + "/vexa/");

  // A second server on the same port fails at once instead of sharing it with the first.
  ServerConfig second = config;
  // A database of its own leaves the port as the only thing the two servers can clash over.
  second.db = dir / "other.db";
  second.port = server.port();
  {
    BackendServer taken(second);
    EXPECT_FALSE(taken.Start());
    EXPECT_NE(taken.error().find("cannot bind 127.0.0.1:" + std::to_string(server.port())), std::string::npos)
        << taken.error();
  }
  // The errors name the file at fault.
  const auto junk = dir / "junk.db";
  // The temporary stream closes at the end of this statement, so all 4096 bytes are on disk before
  // the server opens the file. They lack SQLite's header, hence the message expected below.
  std::ofstream(junk) << std::string(4096, 'x');
  ServerConfig bad = config;
  bad.db = junk;
  {
    BackendServer notSqlite(bad);
    EXPECT_FALSE(notSqlite.Start());
    EXPECT_EQ(notSqlite.error(), "database " + junk.string() + ": file is not a database");
  }
  // A new database path gets this start past the junk file, leaving the missing certificate as the
  // fault to report.
  bad.db = dir / "third.db";
  bad.tlsCert = dir / "no-such.crt";
  bad.tlsKey = dir / "no-such.key";
  {
    BackendServer noCert(bad);
    EXPECT_FALSE(noCert.Start());
    EXPECT_NE(noCert.error().find(bad.tlsCert.string()), std::string::npos) << noCert.error();
  }
  std::filesystem::remove_all(dir);
}

// Posts are answered only once committed: whatever was acknowledged before the process is
// killed outright is in the file when it comes back, and nothing beyond what was sent.
TEST(ServerCommandTest, NoAcknowledgedPostIsLostWhenTheServerIsKilled) {
  const auto dir = TempDir();
  const std::string db = (dir / "b.db").string();
  constexpr int kClients = 8;
  Child child;
  Spawn(child, {"--listen", "127.0.0.1:0", "--db", db, "--request-offset", "42", "--connections-per-address", "64"});
  char line[256] = {};
  ASSERT_NE(fgets(line, sizeof line, child.out), nullptr);
  int port = 0;
  ASSERT_EQ(sscanf(line, "listening on 127.0.0.1:%d", &port), 1) << line;

  auto headers = [](const std::string& device) {
    const int64_t t = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
    return httplib::Headers{{"X-Request-ID", RequestGuard::RequestId("vexa", t, 42)},
                            {"X-Request-DateTime", std::to_string(t)},
                            {"X-Game-ID", "vexa"},
                            {"X-User-ID", device}};
  };
  // Each thread writes only its own slot and the slots are read after the joins, so they need no
  // lock. The total is atomic because the main thread polls it meanwhile.
  std::vector<int> acknowledged(kClients, 0), sent(kClients, 0);
  std::atomic<int> total{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      const std::string device = "killed-" + std::to_string(c);
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(5, 0);
      auto r = client.Post("/api/v1/user/", headers(device), "UserID=" + device, "application/x-www-form-urlencoded");
      if (!r || r->status != 200) return;
      // Every post adds exactly one kill, so a client's kill total should equal its number of
      // stored records.
      const std::string body = "Leaderboards=" + Encode(StatisticsText({{"Leaderboards/Enemies/totalEnemiesKills", 1}}));
      for (;;) {
        // Counted before the post, while acknowledged is counted after the reply. A post cut off
        // by the kill leaves, say, 51 sent and 50 acknowledged, and either 50 or 51 stored records
        // are then correct.
        ++sent[c];
        r = client.Post("/api/v1/leaderboard/", headers(device), body, "application/x-www-form-urlencoded");
        if (!r || r->status != 200) return;  // the server is gone
        ++acknowledged[c];
        ++total;
      }
    });
  }
  while (total < 400) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // SIGKILL cannot be caught, so no shutdown code gets to finish pending work.
  kill(child.pid, SIGKILL);
  child.Wait();
  // The threads need no stop flag: each one returns when its next post fails.
  for (auto& t : clients) t.join();

  sqlite3* raw = nullptr;
  // Opened for writing so that SQLite can recover a log left beside the file by the killed
  // process. Without the create flag a missing database is an error, not an empty one.
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  for (int c = 0; c < kClients; ++c) {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw,
                                 "SELECT records, v_lb_totalEnemiesKills FROM totals JOIN users ON users.id = user_id "
                                 "WHERE device = ?1",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    const std::string device = "killed-" + std::to_string(c);
    sqlite3_bind_text(stmt, 1, device.c_str(), -1, SQLITE_TRANSIENT);
    // A client without a row counts as 0 stored, which passes only if nothing of its was
    // acknowledged.
    const int64_t stored = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    const int64_t kills = sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
    EXPECT_GE(stored, acknowledged[c]) << device;
    EXPECT_LE(stored, sent[c]) << device;
    // A difference here would mean that a record was counted without its values, or the other way
    // round.
    EXPECT_EQ(kills, stored) << device;
  }
  sqlite3_close(raw);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vexa::server::test
