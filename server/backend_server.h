// The reference backend of the game: users, profile backups under secret codes, counters on the
// server's clock and leaderboards, over HTTP(S) on one address. Embeddable: tests start it on a
// free loopback port in-process; vexa-server wraps it for the command line.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/leaderboard_statistics.h"
#include "server/upload_throttle.h"

namespace vexa::server {

struct ServerConfig {
  std::string host = "127.0.0.1";  // loopback unless the operator says otherwise
  int port = 0;                    // 0 picks a free port; read it back with BackendServer::port()
  // The database: "sqlite:FILE" or a bare path, or "postgresql://…"; its schema is created on
  // first start. Several servers may share one PostgreSQL database.
  std::string db;
  int64_t requestOffset = 0;       // shared with the game: X-Request-ID = md5(gameId + (time - offset))
  std::string gameId = "vexa";     // expected X-Game-ID and first part of the request id
  std::string basePath = "/";      // prefix of every endpoint; always starts and ends with "/"
  int64_t clockWindowSeconds = 300;  // how far X-Request-DateTime may be from the server's clock
  std::size_t maxBodyBytes = 2u << 20;  // larger bodies get 413 before they reach a handler
  std::size_t maxHeaderBytes = 16u << 10;  // all header names and values together; beyond: 431
  // Worker threads, each with its own database connection. They see only whole requests: open,
  // idle and slow connections are held by one event loop without a worker.
  int threads = 16;
  // Headers and body of one request must have arrived this long after its first byte.
  std::chrono::milliseconds requestTimeLimit{10000};
  // While the server holds most of the connections it can, a request still arriving after this
  // long is cut off.
  std::chrono::milliseconds busyRequestTimeLimit{1000};
  std::chrono::milliseconds keepAliveIdle{1000};
  // Connections one client address may hold at once; more get 503 (once their request is in).
  int maxConnectionsPerAddress = 8;
  // How often the database's background work runs: truncating SQLite's write-ahead log (zero
  // leaves it to SQLite's automatic checkpoint, which cannot restart the log while readers keep
  // coming), folding PostgreSQL's rank changes into its bucket table, forgetting stale throttles.
  std::chrono::milliseconds maintenanceInterval{1000};
  // The built phone game, served under "/" beside the API (the API's paths come first); empty: none.
  std::filesystem::path webRoot;
  std::filesystem::path tlsCert;   // both set: HTTPS; both empty: plain HTTP
  std::filesystem::path tlsKey;
  // Failed secret-code look-ups from one address: this many are free, then each one locks the
  // address out for a doubling time (1 s, 2 s, ... up to lookupMaxLockSeconds).
  int freeLookupFailures = 5;
  int64_t lookupMaxLockSeconds = 300;
  // Each user keeps its newest backups only; an older code then answers as unknown.
  int keptBackupsPerUser = 5;
  // Backup uploads: a few back to back, then one per refill span, per user and per address.
  UploadRate backupUploadsPerUser{5, 60};
  UploadRate backupUploadsPerAddress{20, 10};
  // The range each statistic of one record may hold; outside it the field counts as 0.
  LeaderboardStatistics::Caps statisticCaps = LeaderboardStatistics::DefaultCaps();
  // Peers whose X-Forwarded-For names the client (a load balancer in front); for everyone else
  // the client is the peer itself. Empty: nobody's header is believed.
  std::vector<std::string> trustedProxies;
  // UTC seconds since 1970; empty = the system clock for the request times, the database's
  // clock for counters and throttles (the one clock all servers sharing it agree on).
  std::function<int64_t()> clock;
  std::function<void(const std::string&)> log;  // one line per request; empty = stderr
};

class BackendServer {
public:
  explicit BackendServer(ServerConfig config);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Opens the database (creating the schema), binds the address and starts serving on a
  // background thread. False with error() set when any step fails; nothing keeps running then.
  bool Start();
  // Stops accepting, finishes the requests in flight and closes the database connections.
  void Stop();

  int port() const;
  bool tls() const;
  const std::string& error() const;
  // "http://127.0.0.1:PORT/" plus the base path: what the game's base URL should be.
  std::string baseUrl() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vexa::server
