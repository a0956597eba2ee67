// How the backend's cost grows with the number of ranked players: one stage record added to a
// player's totals, the ranking of those totals against everyone (the leaderboard answer), and
// whole statistics posts over HTTP, each at 10 000, 100 000 and 1 000 000 players; and the size
// of the write-ahead log under a steady load.
//
// The seeded databases are kept in $VEXA_BENCH_DIR (default: the temp folder) and reused, so
// only the first run pays for seeding the million.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>
#include <atomic>
#include <algorithm>
#include <string>

#include "server/backend_server.h"
#include "server/form_fields.h"
#include "server/leaderboard_statistics.h"
#include "server/request_guard.h"
#include "server/server_database.h"

namespace {

using vexa::server::FormFields;
using vexa::server::LeaderboardStatistics;
using vexa::server::ServerDatabase;

// Seeds one SQLite file per player count and measures the backend on it at two depths.
// BM_AddRecord and BM_RankAnswer call ServerDatabase directly, while the HTTP benchmark posts to a
// BackendServer that Server() starts once and keeps. The steady-load benchmark runs its own server
// on a copy of the file. Test data comes from RandomRecord and Draw, laid out by
// LeaderboardStatistics::Definitions(). This offset goes into both the server's configuration and
// the request ids the clients compute, so the two sides have to use the same value.
constexpr int64_t kOffset = 4242;

// An empty variable counts as unset and selects the temporary folder.
std::filesystem::path BenchDir() {
  const char* env = std::getenv("VEXA_BENCH_DIR");
  auto dir = env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "vexa-bench-server";
  std::filesystem::create_directories(dir);
  return dir;
}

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

// The database with `players` ranked players, seeded once in one bulk transaction.
std::filesystem::path SeededDatabase(int64_t players) {
  static std::mutex mutex;
  // Held through the whole seeding, so a second caller waits and then finds the finished file.
  std::lock_guard lock(mutex);
  const auto db = BenchDir() / ("players-" + std::to_string(players) + "-v2.db");
  const auto done = BenchDir() / ("players-" + std::to_string(players) + "-v2.done");
  // The marker is written last. A database without it comes from a seeding that did not finish,
  // and is deleted and built again.
  if (std::filesystem::exists(db) && std::filesystem::exists(done)) return db;
  // The log and shared-memory files belong to the old database and must not be left beside a new
  // one.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
  const auto started = std::chrono::steady_clock::now();
  std::fprintf(stderr, "seeding %lld players into %s ...\n", static_cast<long long>(players), db.c_str());
  {
    // The inner scope destroys the database object before the marker is written.
    ServerDatabase database(db);
    database.CreateSchema();
    // Seeding by the player count makes the same data each time for a given size.
    std::mt19937_64 rng(players);
    const auto& defs = LeaderboardStatistics::Definitions();
    database.ImportPlayers(
        players,
        [&](int64_t i, std::string& device, LeaderboardStatistics::Totals& totals) {
          device = "player-" + std::to_string(i);
          const double stages = 1 + Draw(rng, 300.0);
          for (std::size_t k = 0; k < LeaderboardStatistics::kCount; ++k) {
            const auto& d = defs[k];
            if (d.kind == LeaderboardStatistics::Kind::Ratio) {
              // Reads totals filled earlier in this same loop, so it relies on the kills and shots
              // entries standing before their ratio in the definitions.
              totals.value[k] = double(LeaderboardStatistics::RatioPercent(totals.value[d.ratioKills],
                                                                            totals.value[d.ratioShots]));
            } else {
              // A sum grows with the stages played: 10 stages draw from a range up to 2000, while
              // a single stage stays below 200. The remaining kinds take the stage count itself.
              totals.value[k] = d.kind == LeaderboardStatistics::Kind::Sum ? Draw(rng, 200.0 * stages) : stages;
            }
            // RandomRecord draws below 200, so a best single result is capped there even when the
            // total is far larger.
            totals.best[k] = std::min(totals.value[k], 200.0);
          }
          totals.records = static_cast<int64_t>(stages);
        },
        Now());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "seeded %lld players in %.1f s\n", static_cast<long long>(players), seconds);
  std::ofstream(done) << "seeded in " << seconds << " s\n";
  return db;
}

void BM_AddRecord(benchmark::State& state) {
  const int64_t players = state.range(0);
  ServerDatabase db(SeededDatabase(players));
  std::mt19937_64 rng(1);
  // Ids run from 1 to players here, unlike the device names in the HTTP benchmarks, which are
  // drawn from 0 to players - 1.
  std::uniform_int_distribution<int64_t> pick(1, players);
  for (auto _ : state) {
    // Drawing the random record is part of the measured time. The additions go into the seeded
    // file itself, which later runs open again.
    benchmark::DoNotOptimize(db.AddStatistics(pick(rng), RandomRecord(rng)));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RankAnswer(benchmark::State& state) {
  const int64_t players = state.range(0);
  ServerDatabase db(SeededDatabase(players));
  std::mt19937_64 rng(2);
  // Rank a realistic spread of standings: totals of freshly drawn players.
  std::vector<LeaderboardStatistics::Totals> probes(64);
  for (auto& t : probes) {
    const int64_t stages = 1 + static_cast<int64_t>(Draw(rng, 300.0));
    // Adds up 1 to 300 records per probe before timing starts, so the loop below measures the
    // ranking without this work.
    for (int64_t s = 0; s < stages; ++s) LeaderboardStatistics::Apply(RandomRecord(rng), t);
  }
  std::size_t k = 0;
  for (auto _ : state) {
    // Cycles through the 64 probes, so successive calls rank different standings.
    auto standing = db.Rank(probes[k++ % probes.size()]);
    benchmark::DoNotOptimize(standing);
  }
  state.SetItemsProcessed(state.iterations());
}

// One server per player count, shared by the HTTP benchmark's threads.
vexa::server::BackendServer& Server(int64_t players) {
  static std::mutex mutex;
  static std::map<int64_t, std::unique_ptr<vexa::server::BackendServer>> servers;
  std::lock_guard lock(mutex);
  // The lookup inserts an empty pointer for a new count, which marks the server as not yet
  // created. The lock is still held during the start, so benchmark threads arriving together share
  // one server.
  auto& s = servers[players];
  if (!s) {
    vexa::server::ServerConfig config;
    config.db = SeededDatabase(players);
    config.requestOffset = kOffset;
    config.threads = 8;
    config.log = [](const std::string&) {};
    s = std::make_unique<vexa::server::BackendServer>(config);
    if (!s->Start()) throw std::runtime_error(s->error());
  }
  return *s;
}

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

void BM_HttpStatisticsPost(benchmark::State& state) {
  const int64_t players = state.range(0);
  auto& server = Server(players);
  httplib::Client client("127.0.0.1", server.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);  // as the game's HTTP client does
  client.set_read_timeout(60, 0);
  // Each benchmark thread gets its own seed, so they do not post the same sequence of players.
  std::mt19937_64 rng(100 + state.thread_index());
  std::uniform_int_distribution<int64_t> pick(0, players - 1);
  int64_t failures = 0;
  for (auto _ : state) {
    // Building the headers and body is kept out of the time, which leaves the post and its answer.
    state.PauseTiming();
    const std::string device = "player-" + std::to_string(pick(rng));
    // One reading of the clock serves both headers. Two readings could fall in different seconds,
    // and the id would no longer match the date sent with it.
    const int64_t t = Now();
    httplib::Headers headers = {{"X-Request-ID", vexa::server::RequestGuard::RequestId("vexa", t, kOffset)},
                                {"X-Request-DateTime", std::to_string(t)},
                                {"X-Game-ID", "vexa"},
                                {"X-User-ID", device}};
    const std::string body = "Leaderboards=" + FormFields::Escape(StatisticsText(rng));
    state.ResumeTiming();
    auto r = client.Post("/api/v1/leaderboard/", headers, body, "application/x-www-form-urlencoded");
    // A missing response is tested first, since it has no status to read. The library adds this
    // counter up across threads.
    if (!r || r->status != 200) ++failures;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["failures"] = static_cast<double>(failures);
}

// The write-ahead log under a steady statistics load: 32 clients on loopback post as fast as they
// can for a bounded time (VEXA_BENCH_LOAD_SECONDS, default 60) and at most 10 million posts, with
// the periodic log truncation on (1) or off (0, only SQLite's automatic checkpoint, which cannot
// restart the log while some reader always holds a snapshot). Reports the log's largest and final
// size next to journal_size_limit (64 MiB).
void BM_LogUnderSteadyLoad(benchmark::State& state) {
  const bool truncate = state.range(0) != 0;
  const char* env = std::getenv("VEXA_BENCH_LOAD_SECONDS");
  // Text that is not a number reads as 0 and becomes 1 second; 5000 becomes 600.
  const double seconds = env && *env ? std::clamp(std::atof(env), 1.0, 600.0) : 60.0;
  constexpr int64_t kPlayers = 100000;
  constexpr int kClients = 32;
  constexpr int64_t kMaxPosts = 10000000;
  // A copy of the seeded database, so the load never grows the shared one.
  const auto seeded = SeededDatabase(kPlayers);
  const auto db = BenchDir() / (std::string("wal-load-") + (truncate ? "on" : "off") + ".db");
  // The copy below fails if its target exists, so leftovers of an earlier run go first.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
  std::filesystem::copy_file(seeded, db);
  const auto log = std::filesystem::path(db.string() + "-wal");

  for (auto _ : state) {
    vexa::server::ServerConfig config;
    config.db = db;
    config.requestOffset = kOffset;
    config.threads = 16;
    config.maxConnectionsPerAddress = 2 * kClients;  // all clients share 127.0.0.1
    config.logCheckpointInterval = truncate ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(0);
    config.log = [](const std::string&) {};
    vexa::server::BackendServer server(config);
    if (!server.Start()) {
      state.SkipWithError(server.error().c_str());
      return;
    }
    std::atomic<bool> stop{false};
    std::atomic<int64_t> posts{0}, failures{0};
    std::vector<std::thread> clients;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < kClients; ++c) {
      // The index is captured by value because the loop changes it. The rest is captured by
      // reference and outlives the threads, which are joined before the iteration ends.
      clients.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", server.port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(30, 0);
        std::mt19937_64 rng(1000 + c);
        std::uniform_int_distribution<int64_t> pick(0, kPlayers - 1);
        // A post is claimed before it is sent, so the clients together never send more than the
        // cap. The claim that finds the cap reached still counts, so the counter can end up to 32
        // above it.
        while (!stop && posts.fetch_add(1) < kMaxPosts) {
          const int64_t t = Now();
          httplib::Headers headers = {{"X-Request-ID", vexa::server::RequestGuard::RequestId("vexa", t, kOffset)},
                                      {"X-Request-DateTime", std::to_string(t)},
                                      {"X-Game-ID", "vexa"},
                                      {"X-User-ID", "player-" + std::to_string(pick(rng))}};
          const std::string body = "Leaderboards=" + FormFields::Escape(StatisticsText(rng));
          auto r = client.Post("/api/v1/leaderboard/", headers, body, "application/x-www-form-urlencoded");
          if (!r || r->status != 200) ++failures;
        }
      });
    }
    std::uintmax_t peak = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds) &&
           posts.load() < kMaxPosts) {
      // The log may not exist at this moment. The error code turns that into a skipped sample
      // instead of an exception.
      std::error_code ec;
      const auto size = std::filesystem::file_size(log, ec);
      if (!ec) peak = std::max(peak, size);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    stop = true;
    for (auto& t : clients) t.join();
    // Taken after the joins, so the time covers the last posts, which are counted too.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ec;
    // Measured before the server stops, because SQLite normally removes the log when the last
    // connection closes.
    const auto last = std::filesystem::file_size(log, ec);
    // The log may have grown since the last 100 ms sample, so the final size also counts towards
    // the peak.
    peak = std::max<std::uintmax_t>(peak, ec ? 0 : last);
    server.Stop();
    // Takes off the claims beyond the cap that were never sent.
    const int64_t done = std::min(posts.load(), kMaxPosts);
    state.counters["posts_per_s"] = static_cast<double>(done) / elapsed;
    state.counters["failures"] = static_cast<double>(failures.load());
    state.counters["log_peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["log_end_MiB"] = static_cast<double>(ec ? 0 : last) / (1 << 20);
    state.counters["db_MiB"] = static_cast<double>(std::filesystem::file_size(db)) / (1 << 20);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
}

BENCHMARK(BM_AddRecord)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankAnswer)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Wall time is used because the work happens in the server's threads, which the client threads'
// processor time would miss.
BENCHMARK(BM_HttpStatisticsPost)
    ->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Threads(1)->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// One iteration is already a full timed load, so the library must not repeat it to reach its own
// minimum time.
BENCHMARK(BM_LogUnderSteadyLoad)->ArgName("truncate")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
