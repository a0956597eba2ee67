// How the backend's cost grows with the number of ranked players, and what its write path carries
// under many clients:
// - one stage record added to a player's totals, and the ranking of those totals (the answer),
//   at 10 000, 100 000 and 1 000 000 players on SQLite;
// - the write path: statistics posts over HTTP from 1, 4, 8, 16 and 32 clients against the
//   100 000-player database, on this build's server and, when VEXA_BENCH_BASELINE_SERVER names
//   another build's vexa-server, on that one too, each on its own copy of the same database;
// - the engines side by side: seeding, posts a second, rank p50/p99 and whole-request p99 under
//   32 clients at 1 000 000 players (VEXA_BENCH_PLAYERS raises it, e.g. to 10000000), on SQLite
//   and, given --db postgresql://… (or VEXA_BENCH_DB), on PostgreSQL;
// - the size of SQLite's write-ahead log under a steady load.
//
// Servers run as child processes (the real vexa-server). Seeded SQLite files are kept in
// $VEXA_BENCH_DIR (default: the temp folder) and reused; a PostgreSQL database already holding
// the same seed is reused too. Durations: VEXA_BENCH_LOAD_SECONDS (default 10 a point).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/backend_server.h"
#include "server/form_fields.h"
#include "server/leaderboard_statistics.h"
#include "server/request_guard.h"
#include "server/storage.h"

namespace {

using vexa::server::FormFields;
using vexa::server::LeaderboardStatistics;
using vexa::server::Storage;
using Clock = std::chrono::steady_clock;

constexpr int64_t kOffset = 4242;
std::string g_postgres;  // --db postgresql://… or VEXA_BENCH_DB

// An empty variable counts as unset and selects the temporary folder.
std::filesystem::path BenchDir() {
  const char* env = std::getenv("VEXA_BENCH_DIR");
  auto dir = env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "vexa-bench-server";
  std::filesystem::create_directories(dir);
  return dir;
}

double EnvNumber(const char* name, double fallback, double least, double most) {
  const char* env = std::getenv(name);
  return env && *env ? std::clamp(std::atof(env), least, most) : fallback;
}

double LoadSeconds() { return EnvNumber("VEXA_BENCH_LOAD_SECONDS", 10.0, 1.0, 600.0); }

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Skewed like real play: most players have little, a few have a lot.
double Draw(std::mt19937_64& rng, double max) {
  // Cubing a uniform draw pulls it towards zero: with max 200, a draw of 0.5 gives 0.125 * 200 =
  // 25, so about half the results lie below 25. The floor keeps them whole.
  std::uniform_real_distribution<double> u(0.0, 1.0);
  return std::floor(std::pow(u(rng), 3.0) * max);
}

LeaderboardStatistics::Values RandomRecord(std::mt19937_64& rng) {
  LeaderboardStatistics::Values v{};
  const auto& defs = LeaderboardStatistics::Definitions();
  for (std::size_t i = 0; i < LeaderboardStatistics::kCount; ++i) {
    // Ratios stay zero because they follow from other values and are not drawn.
    v[i] = defs[i].kind == LeaderboardStatistics::Kind::Ratio ? 0.0 : Draw(rng, 200.0);
  }
  return v;
}

void FillPlayer(std::mt19937_64& rng, int64_t i, std::string& device, LeaderboardStatistics::Totals& totals) {
  const auto& defs = LeaderboardStatistics::Definitions();
  device = "player-" + std::to_string(i);
  const double stages = 1 + Draw(rng, 300.0);
  for (std::size_t k = 0; k < LeaderboardStatistics::kCount; ++k) {
    const auto& d = defs[k];
    if (d.kind == LeaderboardStatistics::Kind::Ratio) {
      totals.value[k] =
          double(LeaderboardStatistics::RatioPercent(totals.value[d.ratioKills], totals.value[d.ratioShots]));
    } else {
      totals.value[k] = d.kind == LeaderboardStatistics::Kind::Sum ? Draw(rng, 200.0 * stages) : stages;
    }
    totals.best[k] = std::min(totals.value[k], 200.0);
  }
  totals.records = static_cast<int64_t>(stages);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// A seeded database: its --db value and how long the seeding took (0 when reused).
struct Seeded {
  std::string db;
  double seconds = 0;
};

Seeded SeedSqlite(int64_t players) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const auto db = BenchDir() / ("players-" + std::to_string(players) + "-v3.db");
  const auto done = BenchDir() / ("players-" + std::to_string(players) + "-v3.done");
  if (std::filesystem::exists(db) && std::filesystem::exists(done)) {
    double seconds = 0;
    std::ifstream(done) >> seconds;
    return {db.string(), seconds};
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
  std::fprintf(stderr, "seeding %lld players into %s ...\n", static_cast<long long>(players), db.c_str());
  const auto started = Clock::now();
  {
    auto storage = Storage::Open(db.string());
    std::mt19937_64 rng(players);
    storage->ImportPlayers(players, [&](int64_t i, std::string& device, LeaderboardStatistics::Totals& totals) {
      FillPlayer(rng, i, device, totals);
    });
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::fprintf(stderr, "seeded %lld players in %.1f s\n", static_cast<long long>(players), seconds);
  std::ofstream(done) << seconds << "\n";
  return {db.string(), seconds};
}

// The PostgreSQL database seeded with `players`, unless it already holds exactly that seed (the
// seeding time is then the one noted when it was made).
Seeded SeedPostgres(int64_t players) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  vexa::server::StorageOptions quiet;
  quiet.maintenanceInterval = std::chrono::milliseconds(0);
  auto storage = Storage::Open(g_postgres, quiet);
  const auto note = BenchDir() / ("postgres-" + std::to_string(players) + ".seeded");
  if (storage->FindUser("player-0")) {
    if (!storage->FindUser("player-" + std::to_string(players - 1)) ||
        storage->FindUser("player-" + std::to_string(players))) {
      throw std::runtime_error("the PostgreSQL database holds another seed; give an empty one");
    }
    double seconds = 0;
    std::ifstream(note) >> seconds;
    return {g_postgres, seconds};
  }
  std::fprintf(stderr, "seeding %lld players into PostgreSQL ...\n", static_cast<long long>(players));
  const auto started = Clock::now();
  std::mt19937_64 rng(players);
  storage->ImportPlayers(players, [&](int64_t i, std::string& device, LeaderboardStatistics::Totals& totals) {
    FillPlayer(rng, i, device, totals);
  });
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::fprintf(stderr, "seeded %lld players in %.1f s\n", static_cast<long long>(players), seconds);
  std::ofstream(note) << seconds << "\n";
  return {g_postgres, seconds};
}

// A copy of a seeded SQLite file, so a load never changes the shared seed.
std::string CopyOf(const std::string& seeded, const std::string& name) {
  const auto copy = BenchDir() / (name + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy.string() + suffix);
  std::filesystem::copy_file(seeded, copy);
  return copy.string();
}

void RemoveCopy(const std::string& copy) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
}

// A vexa-server child process on a free loopback port.
class ServerProcess {
 public:
  ServerProcess(const std::string& exe, const std::string& db, int threads) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      // One log line per request would cost more than some requests do; VEXA_BENCH_SERVER_LOG
      // names a file to keep them in.
      const char* log = std::getenv("VEXA_BENCH_SERVER_LOG");
      const int quiet = open(log && *log ? log : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (quiet >= 0) dup2(quiet, 2);
      close(out[0]);
      close(out[1]);
      const std::string offset = std::to_string(kOffset), t = std::to_string(threads);
      execl(exe.c_str(), exe.c_str(), "--db", db.c_str(), "--request-offset", offset.c_str(), "--listen",
            "127.0.0.1:0", "--threads", t.c_str(), "--connections-per-address", "4096", nullptr);
      _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[256] = {0};
    if (!f || !fgets(line, sizeof line, f)) {
      if (f) fclose(f);
      Stop();
      throw std::runtime_error("server " + exe + " did not start on " + db);
    }
    fclose(f);
    const std::string text = line;
    port_ = std::atoi(text.substr(text.rfind(':') + 1).c_str());
  }
  ~ServerProcess() { Stop(); }
  int port() const { return port_; }

 private:
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }
  pid_t pid_ = -1;
  int port_ = 0;
};

std::string StatisticsText(std::mt19937_64& rng) {
  nlohmann::ordered_json doc;
  const auto record = RandomRecord(rng);
  const auto& defs = LeaderboardStatistics::Definitions();
  for (std::size_t i = 0; i < LeaderboardStatistics::kCount; ++i) {
    // Indexing creates the nested objects as needed. The cast writes whole numbers without a
    // decimal point, and loses nothing because the drawn values are already whole.
    doc[defs[i].group][defs[i].section][defs[i].inputKey] = static_cast<int64_t>(record[i]);
  }
  return doc.dump();
}

struct LoadResult {
  int64_t posts = 0;
  int64_t failures = 0;
  double seconds = 0;
  std::vector<double> latencyMs;
};

// `clients` threads post statistics for random seeded players as fast as the server answers.
LoadResult PostLoad(int port, int clients, int64_t players, double seconds) {
  std::atomic<bool> stop{false};
  std::mutex merge;
  LoadResult result;
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // as the game's HTTP client does
      client.set_read_timeout(60, 0);
      std::mt19937_64 rng(1000 + c);
      std::uniform_int_distribution<int64_t> pick(0, players - 1);
      std::vector<double> latencies;
      int64_t failures = 0;
      while (!stop) {
        const int64_t t = Now();
        httplib::Headers headers = {{"X-Request-ID", vexa::server::RequestGuard::RequestId("vexa", t, kOffset)},
                                    {"X-Request-DateTime", std::to_string(t)},
                                    {"X-Game-ID", "vexa"},
                                    {"X-User-ID", "player-" + std::to_string(pick(rng))}};
        const std::string body = "Leaderboards=" + FormFields::Escape(StatisticsText(rng));
        const auto sent = Clock::now();
        auto r = client.Post("/api/v1/leaderboard/", headers, body, "application/x-www-form-urlencoded");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        if (!r || r->status != 200) {
          ++failures;
        } else {
          latencies.push_back(ms);
        }
      }
      std::lock_guard lock(merge);
      result.latencyMs.insert(result.latencyMs.end(), latencies.begin(), latencies.end());
      result.failures += failures;
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.posts = static_cast<int64_t>(result.latencyMs.size());
  return result;
}

void Report(benchmark::State& state, const LoadResult& r) {
  state.counters["posts_per_s"] = static_cast<double>(r.posts) / r.seconds;
  state.counters["p50_ms"] = Percentile(r.latencyMs, 0.50);
  state.counters["p99_ms"] = Percentile(r.latencyMs, 0.99);
  state.counters["failures"] = static_cast<double>(r.failures);
}

void BM_AddRecord(benchmark::State& state) {
  const int64_t players = state.range(0);
  auto db = Storage::Open(SeedSqlite(players).db);
  std::mt19937_64 rng(1);
  std::uniform_int_distribution<int64_t> pick(1, players);
  for (auto _ : state) {
    benchmark::DoNotOptimize(db->AddStatistics(pick(rng), RandomRecord(rng)));
  }
  state.SetItemsProcessed(state.iterations());
}

// Totals of freshly drawn players: a realistic spread of standings to rank.
std::vector<LeaderboardStatistics::Totals> Probes() {
  std::mt19937_64 rng(2);
  std::vector<LeaderboardStatistics::Totals> probes(64);
  for (auto& t : probes) {
    const int64_t stages = 1 + static_cast<int64_t>(Draw(rng, 300.0));
    for (int64_t s = 0; s < stages; ++s) LeaderboardStatistics::Apply(RandomRecord(rng), t);
  }
  return probes;
}

void BM_RankAnswer(benchmark::State& state) {
  auto db = Storage::Open(SeedSqlite(state.range(0)).db);
  const auto probes = Probes();
  std::size_t k = 0;
  for (auto _ : state) {
    auto standing = db->Rank(probes[k++ % probes.size()]);
    benchmark::DoNotOptimize(standing);
  }
  state.SetItemsProcessed(state.iterations());
}

// The write path under many clients, before (the baseline build) and after (this build).
void BM_WritePath(benchmark::State& state) {
  const bool baseline = state.range(0) == 0;
  const int clients = static_cast<int>(state.range(1));
  const char* other = std::getenv("VEXA_BENCH_BASELINE_SERVER");
  if (baseline && !(other && *other)) {
    state.SkipWithError("set VEXA_BENCH_BASELINE_SERVER to another build's vexa-server to compare");
    return;
  }
  constexpr int64_t kPlayers = 100000;
  const std::string db = CopyOf(SeedSqlite(kPlayers).db, baseline ? "write-path-baseline" : "write-path");
  for (auto _ : state) {
    ServerProcess server(baseline ? std::string(other) : std::string(VEXA_SERVER_EXE), db, 32);
    Report(state, PostLoad(server.port(), clients, kPlayers, LoadSeconds()));
  }
  RemoveCopy(db);
}

// One engine at scale: 32 clients posting while one more thread ranks standings through its own
// connection, timing each rank.
void BM_Engine(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  const int64_t players = static_cast<int64_t>(EnvNumber("VEXA_BENCH_PLAYERS", 1e6, 1e4, 1e8));
  if (postgres && g_postgres.empty()) {
    state.SkipWithError("give --db postgresql://… (or VEXA_BENCH_DB) for the PostgreSQL half");
    return;
  }
  const Seeded seed = postgres ? SeedPostgres(players) : SeedSqlite(players);
  const std::string db = postgres ? seed.db : CopyOf(seed.db, "engine");
  for (auto _ : state) {
    ServerProcess server(VEXA_SERVER_EXE, db, 32);
    vexa::server::StorageOptions quiet;
    quiet.maintenanceInterval = std::chrono::milliseconds(0);
    auto ranker = Storage::Open(db, quiet);
    const auto probes = Probes();
    std::atomic<bool> stop{false};
    std::vector<double> rankMs;
    std::thread ranking([&] {
      std::size_t k = 0;
      while (!stop) {
        const auto t = Clock::now();
        benchmark::DoNotOptimize(ranker->Rank(probes[k++ % probes.size()]));
        rankMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    const LoadResult load = PostLoad(server.port(), 32, players, LoadSeconds());
    stop = true;
    ranking.join();
    Report(state, load);
    state.counters["players"] = static_cast<double>(players);
    state.counters["seed_s"] = seed.seconds;
    state.counters["rank_p50_ms"] = Percentile(rankMs, 0.50);
    state.counters["rank_p99_ms"] = Percentile(rankMs, 0.99);
  }
  if (!postgres) RemoveCopy(db);
}

// The write-ahead log under a steady statistics load of 32 clients against a copy of the
// 100 000-player database, with the periodic truncation on (1) or off (0, only SQLite's automatic
// checkpoint, which cannot restart the log while some reader always holds a snapshot). Reports
// the log's largest and final size next to journal_size_limit (64 MiB).
void BM_LogUnderSteadyLoad(benchmark::State& state) {
  const bool truncate = state.range(0) != 0;
  constexpr int64_t kPlayers = 100000;
  const std::string db = CopyOf(SeedSqlite(kPlayers).db, std::string("wal-load-") + (truncate ? "on" : "off"));
  const auto log = std::filesystem::path(db + "-wal");
  for (auto _ : state) {
    vexa::server::ServerConfig config;
    config.db = db;
    config.requestOffset = kOffset;
    config.threads = 32;
    config.maxConnectionsPerAddress = 4096;  // all clients share 127.0.0.1
    config.maintenanceInterval = truncate ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(0);
    config.log = [](const std::string&) {};
    vexa::server::BackendServer server(config);
    if (!server.Start()) {
      state.SkipWithError(server.error().c_str());
      return;
    }
    std::atomic<bool> stop{false};
    std::uintmax_t peak = 0;
    std::thread watch([&] {
      while (!stop) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(log, ec);
        if (!ec) peak = std::max(peak, size);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
    const LoadResult load = PostLoad(server.port(), 32, kPlayers, LoadSeconds());
    stop = true;
    watch.join();
    std::error_code ec;
    const auto last = std::filesystem::file_size(log, ec);
    peak = std::max<std::uintmax_t>(peak, ec ? 0 : last);
    server.Stop();
    Report(state, load);
    state.counters["log_peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["log_end_MiB"] = static_cast<double>(ec ? 0 : last) / (1 << 20);
  }
  RemoveCopy(db);
}

BENCHMARK(BM_AddRecord)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankAnswer)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePath)
    ->ArgNames({"server", "clients"})
    ->ArgsProduct({{0, 1}, {1, 4, 8, 16, 32}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Engine)->ArgName("postgresql")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_LogUnderSteadyLoad)->ArgName("truncate")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

// --db postgresql://… is this program's own flag; the rest go to the benchmark library.
int main(int argc, char** argv) {
  if (const char* env = std::getenv("VEXA_BENCH_DB"); env && *env) g_postgres = env;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--db" && i + 1 < argc) {
      g_postgres = argv[++i];
    } else if (a.rfind("--db=", 0) == 0) {
      g_postgres = a.substr(5);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
