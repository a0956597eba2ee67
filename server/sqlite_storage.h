// The backend's data in one SQLite file: the embedded default for one server process. Every
// write goes through one writer thread that commits whatever queued meanwhile as one transaction,
// each caller answered only after its commit; reads run on each worker thread's own connection
// in parallel with the writer; the bucket counts of the ranks are answered from memory.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "server/group_commit_queue.h"
#include "server/rank_buckets.h"
#include "server/sqlite_connection.h"
#include "server/storage.h"

namespace vexa::server {

class SqliteStorage : public Storage {
 public:
  SqliteStorage(const std::filesystem::path& file, StorageOptions options);
  ~SqliteStorage() override;

  std::string engine() const override { return "sqlite"; }
  int64_t EnsureUser(std::string_view device) override;
  std::optional<int64_t> FindUser(std::string_view device) override;
  bool StoreBackup(int64_t userId, std::string_view codeHash, std::string_view data, int keep) override;
  std::optional<std::string> FindBackup(std::string_view codeHash) override;
  int64_t SetCounter(int64_t userId, std::string_view name, int64_t offset) override;
  std::optional<CounterReading> ReadCounter(int64_t userId, std::string_view name) override;
  LeaderboardStatistics::Totals AddStatistics(int64_t userId, const LeaderboardStatistics::Values& record) override;
  LeaderboardStatistics::Standing Rank(const LeaderboardStatistics::Totals& totals) override;
  int64_t AdmitLookup(const std::string& address, LookupThrottle::Ticket& ticket) override;
  void FinishLookup(const std::string& address, const LookupThrottle::Ticket& ticket, bool found) override;
  int64_t TakeUpload(const std::string& user, const std::string& address) override;
  void ImportPlayers(int64_t count, const PlayerFill& fill) override;
  void Maintain() override;

  // Copies the write-ahead log into the database and truncates it to nothing, waiting up to
  // `patience` for readers of older snapshots. Under steady load some reader always holds a
  // snapshot, so SQLite's automatic checkpoint alone never restarts the log and it grows without
  // bound. False when readers outlasted the patience (tried again at the next maintenance).
  bool TruncateLog(std::chrono::milliseconds patience);

 private:
  using Statement = SqliteConnection::Statement;
  int64_t Now() const;
  SqliteConnection& Reader();
  void CreateSchema();
  void LoadBuckets();
  void WarmWriterCache();
  void RunMaintenance();
  void Write(const std::function<void()>& job, const std::function<void()>& committed = {},
             const std::function<void()>& kept = {});

  std::filesystem::path file_;
  StorageOptions options_;
  SqliteConnection writer_;  // used by the writer thread only, once the queue runs
  RankBuckets buckets_;
  // The bucket moves of the posts kept in the writer's open transaction, written together just
  // before it commits (writer thread only).
  std::map<std::pair<std::size_t, int64_t>, int64_t> transactionMoves_;
  std::mutex readersMutex_;
  std::unordered_map<std::thread::id, std::unique_ptr<SqliteConnection>> readers_;
  std::unique_ptr<GroupCommitQueue> queue_;
  // Copies the log into the file in the background, beside the writer, so that the writer's own
  // truncation once a maintenance interval finds little left to copy.
  std::thread copier_;
  std::mutex copierMutex_;
  std::condition_variable copierWake_;
  bool copierStop_ = false;
};

}  // namespace vexa::server
