// Where the backend keeps everything it knows: users, backups under code digests, counters on the
// database's clock, statistics with their world ranks, and the throttles that must hold across
// every server sharing the database. One object serves all worker threads; every operation is
// atomic, and one that throws has stored nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "server/leaderboard_statistics.h"
#include "server/lookup_throttle.h"
#include "server/upload_throttle.h"

namespace vexa::server {

class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(const std::string& what, bool busy) : std::runtime_error(what), busy_(busy) {}
  // Worth a retry, not a fault: a lock held too long, a transaction that lost a race with another
  // (serialization failure, deadlock) or a connection to the database that broke.
  bool busy() const { return busy_; }

 private:
  bool busy_;
};

struct StorageOptions {
  // UTC seconds since 1970 for counters and throttles; empty = the database's own clock, the one
  // clock every server sharing the database agrees on.
  std::function<int64_t()> clock;
  std::function<void(const std::string&)> log;  // faults of the background work; empty = stderr
  // How often the background work runs: the log truncation (SQLite), folding the rank deltas into
  // the bucket table (PostgreSQL), reloading the bucket table, forgetting stale throttle rows.
  std::chrono::milliseconds maintenanceInterval{1000};
  LookupThrottle::Rules lookups;
  UploadRate backupUploadsPerUser{5, 60};
  UploadRate backupUploadsPerAddress{20, 10};
};

class Storage {
 public:
  virtual ~Storage() = default;

  // "sqlite:FILE" or a bare path (SQLite), "postgresql://…" or "postgres://…" (PostgreSQL).
  // Connects, creates what is missing of the schema and starts the background work. Throws
  // DatabaseError naming the database when it cannot.
  static std::unique_ptr<Storage> Open(const std::string& where, StorageOptions options = {});
  // The engine part of a --db value ("sqlite" or "postgresql"); empty when it names neither.
  static std::string EngineOf(const std::string& where);

  virtual std::string engine() const = 0;

  // The user's id, creating the user when the device is new.
  virtual int64_t EnsureUser(std::string_view device) = 0;
  virtual std::optional<int64_t> FindUser(std::string_view device) = 0;

  // False when the code's digest is already taken (the caller draws another code). With it the
  // user's backups beyond the newest `keep` are deleted, their codes with them.
  virtual bool StoreBackup(int64_t userId, std::string_view codeHash, std::string_view data, int keep) = 0;
  virtual std::optional<std::string> FindBackup(std::string_view codeHash) = 0;

  // Sets the counter as started `offset` seconds ago; answers that start.
  virtual int64_t SetCounter(int64_t userId, std::string_view name, int64_t offset) = 0;
  struct CounterReading {
    int64_t started = 0;
    int64_t now = 0;  // the same clock's reading, taken with it
  };
  virtual std::optional<CounterReading> ReadCounter(int64_t userId, std::string_view name) = 0;

  struct LeaderboardResult {
    LeaderboardStatistics::Totals totals;
    LeaderboardStatistics::Standing standing;
  };
  // Adds one stage record to the user's totals, then ranks the new totals. The record is stored
  // for good (it survives the process being killed) before this returns.
  LeaderboardResult PostStatistics(int64_t userId, const LeaderboardStatistics::Values& record) {
    LeaderboardResult result;
    result.totals = AddStatistics(userId, record);
    result.standing = Rank(result.totals);
    return result;
  }
  virtual LeaderboardStatistics::Totals AddStatistics(int64_t userId, const LeaderboardStatistics::Values& record) = 0;
  // 1 + the players with a strictly higher value, per statistic. Other players' moves of the last
  // maintenance interval may be missing where several servers share the database.
  virtual LeaderboardStatistics::Standing Rank(const LeaderboardStatistics::Totals& totals) = 0;

  // Secret-code look-ups and backup uploads, paced per client address (and user) for every
  // server on this database: see LookupThrottle and UploadThrottle for the rules.
  virtual int64_t AdmitLookup(const std::string& address, LookupThrottle::Ticket& ticket) = 0;
  virtual void FinishLookup(const std::string& address, const LookupThrottle::Ticket& ticket, bool found) = 0;
  virtual int64_t TakeUpload(const std::string& user, const std::string& address) = 0;

  // Bulk import of players with their totals: fill(i, device, totals) describes player i.
  using PlayerFill = std::function<void(int64_t, std::string&, LeaderboardStatistics::Totals&)>;
  virtual void ImportPlayers(int64_t count, const PlayerFill& fill) = 0;

  // Runs the background work once, now (tests and the bench use it instead of waiting).
  virtual void Maintain() = 0;
};

}  // namespace vexa::server
