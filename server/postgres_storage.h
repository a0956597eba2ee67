// The backend's data in a PostgreSQL database that any number of servers share. Each worker
// thread has its own connection; every write is one short transaction whose rows are locked in a
// fixed order. Rank buckets change only through insert-only deltas, which one server at a time
// (whoever holds an advisory lock) folds into the bucket table once a maintenance interval; every
// server reloads its in-memory copy of the buckets then, so a place may miss other players' moves
// of the last interval.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "server/postgres_connection.h"
#include "server/rank_buckets.h"
#include "server/storage.h"

namespace vexa::server {

class PostgresStorage : public Storage {
 public:
  // Connects, creates the schema under an advisory lock (several servers may start at once),
  // loads the buckets and starts the maintenance thread.
  PostgresStorage(std::string conninfo, StorageOptions options);
  ~PostgresStorage() override;

  std::string engine() const override { return "postgresql"; }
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

 private:
  PostgresConnection& Connection();
  // Runs `work` on this thread's connection; a broken connection is dropped so that the next
  // call opens a new one, and the fault goes on to the caller.
  template <typename F>
  auto With(F&& work) -> decltype(work(std::declval<PostgresConnection&>()));
  // The clock's reading: the override, or the database's.
  int64_t Now(PostgresConnection& c);
  PostgresConnection::Param Clock() const;
  void CreateSchema(PostgresConnection& c);
  void LoadBuckets(PostgresConnection& c);
  void RunMaintenance(PostgresConnection& c);

  std::string conninfo_;
  StorageOptions options_;
  RankBuckets buckets_;
  std::mutex connectionsMutex_;
  std::unordered_map<std::thread::id, std::unique_ptr<PostgresConnection>> connections_;
  std::mutex maintenanceMutex_;  // one maintenance run at a time
  std::thread maintainer_;
  std::mutex stopMutex_;
  std::condition_variable stopWake_;
  bool stop_ = false;
};

}  // namespace vexa::server
