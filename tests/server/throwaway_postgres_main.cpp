// vexa_test_postgres start DIR | stop DIR: the test command's fixture around the tests that need
// PostgreSQL. `start` leaves a running cluster in DIR, or, where none can start, the reason in
// DIR.skipped (and still succeeds, so the tests run and report themselves skipped with it).
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/server/throwaway_postgres.h"

int main(int argc, char** argv) {
  using vexa::server::test::ThrowawayPostgres;
  if (argc != 3 || (std::string(argv[1]) != "start" && std::string(argv[1]) != "stop")) {
    std::fprintf(stderr, "usage: vexa_test_postgres start|stop DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  const std::filesystem::path skipped = dir.string() + ".skipped";
  std::error_code ec;
  if (std::string(argv[1]) == "start") {
    // A cluster left by an interrupted run goes first.
    {
      ThrowawayPostgres stale;
      stale.Adopt(dir);
    }
    std::filesystem::remove(skipped, ec);
    ThrowawayPostgres cluster;
    std::string why;
    if (!cluster.Start(dir, why)) {
      std::ofstream(skipped) << why;
      std::printf("PostgreSQL tests will be skipped: %s\n", why.c_str());
      cluster.Stop();
      return 0;
    }
    cluster.Release();
    std::printf("PostgreSQL test cluster running in %s\n", dir.c_str());
    return 0;
  }
  ThrowawayPostgres cluster;
  cluster.Adopt(dir);
  cluster.Stop();
  std::filesystem::remove(skipped, ec);
  return 0;
}
