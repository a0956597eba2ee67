// One SQLite connection to the backend's database and every query the server runs. Each worker
// thread owns one; all outside input reaches SQL only as bound parameters, and every write is one
// short transaction, so a refused or failed request leaves nothing half stored.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/leaderboard_statistics.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vexa::server {

class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(const std::string& what, bool busy) : std::runtime_error(what), busy_(busy) {}
  // The database was locked for longer than the busy time-out: worth a retry, not a fault.
  bool busy() const { return busy_; }

 private:
  bool busy_;
};

class ServerDatabase {
 public:
  // Opens (or creates) the file in WAL mode. Throws DatabaseError. Connections of one process
  // that share `writeLock` take it around every write: SQLite lets one writer in at a time anyway,
  // and waiting on a mutex instead of its busy handler lets the log truncation get its turn.
  explicit ServerDatabase(const std::filesystem::path& file, std::mutex* writeLock = nullptr);
  ~ServerDatabase();
  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;

  // Creates the tables and indexes that are missing; safe on every start.
  void CreateSchema();

  // Copies the write-ahead log into the database and truncates it to nothing, waiting up to
  // `patience` for readers of older snapshots to finish. Under steady load some reader always
  // holds a snapshot, so the automatic checkpoint alone never restarts the log and it grows
  // without bound. False when readers or a writer outlasted the patience (try again later).
  bool TruncateLog(std::chrono::milliseconds patience);

  // The user's id, creating the user when the device is new.
  int64_t EnsureUser(std::string_view device, int64_t now);
  std::optional<int64_t> FindUser(std::string_view device);

  // False when the code's hash is already taken (the caller draws another code). In the same
  // transaction the user's backups beyond the newest `keep` are deleted, their codes with them.
  bool StoreBackup(int64_t userId, std::string_view codeHash, std::string_view data, int64_t now, int keep);
  std::optional<std::string> FindBackup(std::string_view codeHash);

  // startedAt: the server second from which the counter counts.
  void SetCounter(int64_t userId, std::string_view name, int64_t startedAt);
  std::optional<int64_t> CounterStart(int64_t userId, std::string_view name);

  struct LeaderboardResult {
    LeaderboardStatistics::Totals totals;
    LeaderboardStatistics::Standing standing;
  };
  // Adds one stage record to the user's totals (one write transaction), then ranks the new
  // totals against every ranked player (a read transaction, so ranking never holds the writers).
  LeaderboardResult PostStatistics(int64_t userId, const LeaderboardStatistics::Values& record);
  // The two halves of PostStatistics.
  LeaderboardStatistics::Totals AddStatistics(int64_t userId, const LeaderboardStatistics::Values& record);
  LeaderboardStatistics::Standing Rank(const LeaderboardStatistics::Totals& totals);

  // Bulk import of players with their totals in one transaction, the rank indexes rebuilt once at
  // the end instead of updated row by row: fill(i, device, totals) describes player i.
  void ImportPlayers(int64_t count,
                     const std::function<void(int64_t, std::string&, LeaderboardStatistics::Totals&)>& fill,
                     int64_t now);

 private:
  class Statement;
  sqlite3_stmt* Prepare(const std::string& sql);
  void Exec(const char* sql);
  void CreateRankIndexes();
  [[noreturn]] void Fail(const std::string& what, int code) const;

  std::unique_lock<std::mutex> WriteTurn();

  sqlite3* db_ = nullptr;
  std::mutex* writeLock_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace vexa::server
