/*
 * Builds a disposable PostgreSQL cluster by running initdb and pg_ctl as child processes, then
 * creates a new database in it per request over libpq. Start fills in the program folder, the
 * cluster folder and the choice of user, and Stop reads them back; Adopt sets the same three for a
 * cluster some other process started. An empty cluster folder means there is nothing to stop.
 * Failures come back as text rather than exceptions, so a caller can show the reason for a skip.
 */
#include "tests/server/throwaway_postgres.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <vector>

namespace vexa::server::test {

namespace {

// Runs a program and waits for it; its output goes to `log`. Exit status, or -1.
int RunProgram(std::vector<std::string> args, const std::filesystem::path& log) {
  // The child replaces itself with the program while the parent waits for that one process, so
  // `pg_ctl start` returns here although the server it launched keeps running.
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    FILE* out = fopen(log.c_str(), "a");
    if (out) {
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // execv does no PATH search, so args[0] must be a full path. It returns only on failure, and
    // _exit then leaves without running the exit handlers inherited from the parent.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program killed by a signal has no exit status and gives -1; one that could not be executed
  // gives 127. Callers treat both as failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string BinDir() {
  // Newest first; a version counts only if both programs are executable, since Start needs the
  // pair.
  for (const char* version : {"17", "16", "15", "14", "13"}) {
    const std::string bin = std::string("/usr/lib/postgresql/") + version + "/bin";
    if (access((bin + "/initdb").c_str(), X_OK) == 0 && access((bin + "/pg_ctl").c_str(), X_OK) == 0) return bin;
  }
  return "";
}

std::string Tail(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  // Keeps the end, where the error usually stands: of 1000 bytes, the first 400 give way to the
  // ellipsis.
  if (text.size() > 600) text = "…" + text.substr(text.size() - 600);
  return text;
}

}  // namespace

std::string ThrowawayPostgres::Url(const std::filesystem::path& dir, const std::string& database) {
  return "postgresql:///" + database + "?host=" + dir.string() + "&user=postgres";
}

bool ThrowawayPostgres::Start(const std::filesystem::path& dir, std::string& why) {
  bin_ = BinDir();
  if (bin_.empty()) {
    why = "no PostgreSQL server programs (initdb, pg_ctl) under /usr/lib/postgresql; scripts/setup installs them";
    return false;
  }
  std::error_code ec;
  // create_directories also returns false for a folder that already exists. dir_ is still unset
  // then, so Stop cannot delete a folder this object did not make; from the next step on, a failed
  // Start is cleaned up by Stop.
  if (!std::filesystem::create_directories(dir, ec)) {
    why = "cannot create " + dir.string();
    return false;
  }
  dir_ = dir;
  chmod(dir.c_str(), 0700);  // the socket lets in whoever reaches it: only the owner can
  std::vector<std::string> as;
  if (geteuid() == 0) {
    const passwd* pg = getpwnam("postgres");
    if (!pg) {
      why = "running as root and there is no postgres user to run the cluster as";
      return false;
    }
    // initdb will run as postgres and must create `data` inside this 0700 folder, so ownership
    // changes first.
    if (chown(dir.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
      why = "cannot hand " + dir.string() + " to the postgres user";
      return false;
    }
    asPostgresUser_ = true;
    as = {"/usr/sbin/runuser", "-u", "postgres", "--"};
  }
  const auto log = dir.parent_path() / (dir.filename().string() + ".log");
  auto command = [&](std::vector<std::string> args) {
    std::vector<std::string> all = as;
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(all, log);
  };
  const std::string data = (dir / "data").string();
  if (command({bin_ + "/initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--locale=C",
               "--no-sync", "--no-instructions"}) != 0) {
    why = "initdb failed: " + Tail(log);
    return false;
  }
  const std::string options = "-c listen_addresses='' -k " + dir.string() +
                              " -c fsync=off -c full_page_writes=off -c max_connections=300 "
                              "-c shared_buffers=128MB -c wal_compression=lz4";
  // -w waits until the server accepts connections, for up to 30 seconds, so a zero status means
  // the cluster is ready to use.
  if (command({bin_ + "/pg_ctl", "-D", data, "-l", (dir / "server.log").string(), "-w", "-t", "30", "-o", options,
               "start"}) != 0) {
    why = "the cluster did not start: " + Tail(dir / "server.log");
    return false;
  }
  std::filesystem::remove(log, ec);
  return true;
}

void ThrowawayPostgres::Adopt(const std::filesystem::path& dir) {
  dir_ = dir;
  bin_ = BinDir();
  // Must run as the same kind of user as the process that called Start, since the account is
  // worked out afresh here.
  asPostgresUser_ = geteuid() == 0;
}

void ThrowawayPostgres::Stop() {
  if (dir_.empty()) return;
  const auto data = dir_ / "data";
  if (!bin_.empty() && std::filesystem::exists(data / "postmaster.pid")) {
    std::vector<std::string> args;
    if (asPostgresUser_) args = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    // -w holds until the server has shut down, so the folder is not removed under a running one.
    args.insert(args.end(), {bin_ + "/pg_ctl", "-D", data.string(), "-m", "immediate", "-w", "stop"});
    RunProgram(args, "/dev/null");
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  // Makes a second Stop, such as the destructor's, do nothing.
  dir_.clear();
}

ThrowawayPostgres::ForTest ThrowawayPostgres::FreshDatabase() {
  static std::mutex mutex;
  static std::unique_ptr<ThrowawayPostgres> own;
  static std::string ownWhy;
  // Held to the end, so concurrent callers cannot both start the process's own cluster.
  std::lock_guard lock(mutex);
  std::filesystem::path dir;
  if (const char* shared = std::getenv("VEXA_TEST_POSTGRES_DIR"); shared && *shared) {
    dir = shared;
    std::ifstream skipped(dir.string() + ".skipped");
    if (skipped) {
      std::stringstream s;
      s << skipped.rdbuf();
      return {"", s.str()};
    }
  } else {
    // A non-empty ownWhy remembers a failed start, so later calls return the same reason without
    // trying again.
    if (!own && ownWhy.empty()) {
      std::random_device rd;
      own = std::make_unique<ThrowawayPostgres>();
      const auto path = std::filesystem::temp_directory_path() / ("vexa-pg-" + std::to_string(rd()));
      if (!own->Start(path, ownWhy)) own.reset();
      // Stopped when the process ends, whatever the tests did.
      std::atexit([] { own.reset(); });
    }
    if (!own) return {"", ownWhy};
    dir = own->dir_;
  }
  std::random_device rd;
  // Letters, digits and underscores only, so the name needs no quoting in the SQL or escaping in
  // the URL.
  const std::string name = "test_" + std::to_string(rd()) + "_" + std::to_string(getpid());
  PGconn* admin = PQconnectdb(Url(dir, "postgres").c_str());
  if (PQstatus(admin) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish, which is needed even
    // when connecting failed.
    const std::string why = std::string("cannot reach the test cluster: ") + PQerrorMessage(admin);
    PQfinish(admin);
    return {"", why};
  }
  PGresult* r = PQexec(admin, ("CREATE DATABASE " + name).c_str());
  const bool made = PQresultStatus(r) == PGRES_COMMAND_OK;
  const std::string why = made ? "" : std::string("cannot create a test database: ") + PQerrorMessage(admin);
  PQclear(r);
  PQfinish(admin);
  if (!made) return {"", why};
  return {Url(dir, name), ""};
}

}  // namespace vexa::server::test
