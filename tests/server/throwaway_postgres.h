// A PostgreSQL cluster of the tests' own: initdb into a temporary folder (as the postgres user
// when the tests run as root, since the server refuses to run as root), started with fsync off
// and a Unix socket in that folder only (no TCP port, so no clash with anything), stopped and
// removed at the end. Where it cannot start, it says why, so the tests that need it are skipped
// with that reason rather than silently passed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vexa::server::test {

class ThrowawayPostgres {
 public:
  // Starts a cluster in `dir` (which must not exist yet). False with `why` set when it cannot.
  bool Start(const std::filesystem::path& dir, std::string& why);
  // Stops the cluster (at once: it holds nothing worth keeping) and removes its folder.
  void Stop();
  ~ThrowawayPostgres() { Stop(); }
  // Takes charge of a cluster another process started in `dir` (to stop it).
  void Adopt(const std::filesystem::path& dir);
  // Leaves the cluster running when this object goes (another process stops it).
  void Release() { dir_.clear(); }

  // A connection string for a database of the cluster, as vexa-server's --db takes it.
  static std::string Url(const std::filesystem::path& dir, const std::string& database);

  // The cluster a test may use: the one that `vexa_test_postgres start DIR` left in the folder
  // named by VEXA_TEST_POSTGRES_DIR (the test command's fixture), else one started for this
  // process. The answer's `url` names a fresh database of its own; `why` says why there is none.
  struct ForTest {
    std::string url;
    std::string why;
  };
  static ForTest FreshDatabase();

 private:
  std::filesystem::path dir_;
  std::string bin_;
  bool asPostgresUser_ = false;
};

}  // namespace vexa::server::test
