/*
 * Keeps users, backups, counters, statistics and throttles in PostgreSQL, with one connection for
 * each calling thread, handed out by With. Rules such as the throttles are computed in C++ on rows
 * locked with FOR UPDATE, then written back in the same transaction, so servers sharing the
 * database take turns. Ranks combine bucket counts held in memory with a query inside the player's
 * own bucket. Posts append bucket moves to rank_deltas; maintenance folds them into rank_buckets
 * and reloads the memory copy. The constructor creates the schema and loads the counts before it
 * starts the maintenance thread.
 */
#include "server/postgres_storage.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>

#include "server/totals_sql.h"

namespace vexa::server {

namespace {

using Stats = LeaderboardStatistics;
using Param = PostgresConnection::Param;
constexpr TotalsSql::Dialect kPg = TotalsSql::Dialect::Postgres;

// Advisory lock keys: creating the schema, and folding the rank deltas.
constexpr const char* kSchemaLock = "7652439801";
constexpr const char* kFoldLock = "7652439802";

constexpr const char* kNowSql = "floor(extract(epoch FROM now()))::bigint";

const std::string& SelectTotalsSql() {
  // The row lock lasts until the transaction ends, so a second post for the same player waits and
  // then reads the totals the first one wrote.
  static const std::string sql = TotalsSql::Select(kPg) + " FOR UPDATE";
  return sql;
}
// The post's bucket moves (parameters 81-83: stats, buckets, players as arrays) and its new
// totals in one statement.
const std::string& PostTotalsSql() {
  // The array parameters have fixed numbers, so TotalsParams must yield exactly 80 values before
  // them: the user, the record count and two for each of 39 statistics. A change in the number of
  // statistics has to change $81 to $83 too. PostgreSQL runs the INSERT inside WITH even though
  // nothing reads from it.
  static const std::string sql =
      "WITH moved AS (INSERT INTO rank_deltas(stat, bucket, players) "
      "SELECT * FROM unnest($81::text[], $82::bigint[], $83::bigint[])) " +
      TotalsSql::Upsert(kPg);
  return sql;
}
const std::string& RankSql() {
  static const std::string sql = TotalsSql::CountInsideBuckets(kPg);
  return sql;
}

// The order is a contract with the upsert's placeholders: user, record count, then all values,
// then all bests.
std::vector<Param> TotalsParams(int64_t userId, const Stats::Totals& totals) {
  std::vector<Param> p;
  p.reserve(3 + 2 * Stats::kCount);
  p.push_back(PostgresConnection::Of(userId));
  p.push_back(PostgresConnection::Of(totals.records));
  for (std::size_t i = 0; i < Stats::kCount; ++i) p.push_back(PostgresConnection::Stat(i, totals.value[i]));
  for (std::size_t i = 0; i < Stats::kCount; ++i) p.push_back(PostgresConnection::Stat(i, totals.best[i]));
  return p;
}

// Three array literals: the statistics' columns, the buckets and the players of each move.
void MoveArrays(const std::vector<RankBuckets::Move>& moves, std::vector<Param>& params) {
  std::string stats = "{", buckets = "{", players = "{";
  for (const auto& m : moves) {
    // The text starts as "{", so a size above 1 means an element is already there and a comma is
    // due.
    const char* sep = stats.size() > 1 ? "," : "";
    // Appended piece by piece: GCC 12 at -O3 takes `const char* + std::string` for an overlapping copy.
    stats.append(sep).append("\"").append(Stats::Definitions()[m.stat].column).append("\"");
    buckets.append(sep).append(std::to_string(m.bucket));
    players.append(sep).append(std::to_string(m.players));
  }
  params.push_back(PostgresConnection::Of(stats + "}"));
  params.push_back(PostgresConnection::Of(buckets + "}"));
  params.push_back(PostgresConnection::Of(players + "}"));
}

// COPY's text form of a value: backslash, tab and line breaks escaped.
void CopyText(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

// Fills the entry by position, so the SELECT lists in AdmitLookup and FinishLookup must keep the
// order in which Entry declares its fields.
LookupThrottle::Entry ReadEntry(const PostgresConnection::Result& r) {
  return {r.Int(0, 0), r.Int(0, 1), r.Int(0, 2), r.Int(0, 3), r.Int(0, 4)};
}

}  // namespace

PostgresStorage::PostgresStorage(std::string conninfo, StorageOptions options)
    : conninfo_(std::move(conninfo)), options_(std::move(options)) {
  // Any fault here leaves the constructor before a thread exists, so there is nothing to join.
  With([this](PostgresConnection& c) {
    CreateSchema(c);
    LoadBuckets(c);
  });
  // With an interval of zero or less no thread is started, and nothing here folds the deltas on
  // its own.
  if (options_.maintenanceInterval > std::chrono::milliseconds::zero()) {
    maintainer_ = std::thread([this] {
      std::unique_lock lock(stopMutex_);
      // The wait comes first because the constructor has just loaded the counts. It ends early
      // once stop_ is set, and the mutex is released during Maintain so the destructor can set
      // stop_ meanwhile.
      while (!stopWake_.wait_for(lock, options_.maintenanceInterval, [this] { return stop_; })) {
        lock.unlock();
        Maintain();
        lock.lock();
      }
    });
  }
}

PostgresStorage::~PostgresStorage() {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the thread's test of
    // stop_ and its going to sleep.
    std::lock_guard lock(stopMutex_);
    stop_ = true;
  }
  stopWake_.notify_all();
  // The thread must be gone before the connections are cleared, as it uses one of them.
  if (maintainer_.joinable()) maintainer_.join();
  std::lock_guard lock(connectionsMutex_);
  connections_.clear();
}

// A libpq connection can't serve two threads at once, so each thread gets its own, opened on first
// use. The mutex guards the map alone; the connection is used without it because other threads
// look under their own ids.
PostgresConnection& PostgresStorage::Connection() {
  std::unique_ptr<PostgresConnection>* slot = nullptr;
  {
    std::lock_guard lock(connectionsMutex_);
    slot = &connections_[std::this_thread::get_id()];
    // An empty slot means this thread has no connection yet or an earlier attempt to connect
    // threw; either way a new one is opened below.
    if (*slot) return **slot;
  }
  // Connecting takes a round trip or more; no other thread waits for it.
  auto fresh = std::make_unique<PostgresConnection>(conninfo_);
  std::lock_guard lock(connectionsMutex_);
  // Looked up again because the mutex was released while connecting, and other threads may have
  // changed the map in between.
  auto& placed = connections_[std::this_thread::get_id()];
  placed = std::move(fresh);
  return *placed;
}

// Runs the work once on this thread's connection and doesn't retry. If a database error left the
// connection broken, it is dropped so that the next call opens a new one; the error goes on to the
// caller in either case. Transactions inside the work have already been unwound by then, so none
// still refers to the connection.
template <typename F>
auto PostgresStorage::With(F&& work) -> decltype(work(std::declval<PostgresConnection&>())) {
  PostgresConnection& c = Connection();
  try {
    return work(c);
  } catch (const DatabaseError&) {
    if (!c.healthy()) {
      std::lock_guard lock(connectionsMutex_);
      connections_.erase(std::this_thread::get_id());
    }
    throw;
  }
}

// Null makes the COALESCE in the statements fall through to the database's clock, while a
// configured clock sends its own time.
Param PostgresStorage::Clock() const {
  return options_.clock ? PostgresConnection::Of(options_.clock()) : PostgresConnection::Null();
}

// PostgreSQL's now() stands still inside a transaction at the moment it began, so repeated
// readings there agree.
int64_t PostgresStorage::Now(PostgresConnection& c) {
  if (options_.clock) return options_.clock();
  return c.Run(std::string("SELECT ") + kNowSql).Int(0, 0);
}

void PostgresStorage::CreateSchema(PostgresConnection& c) {
  PostgresConnection::Transaction tx(c);
  // DDL is transactional here, and the lock makes a second server starting at the same moment
  // wait and then find everything in place, instead of racing to create the same tables.
  c.Exec(std::string("SELECT pg_advisory_xact_lock(") + kSchemaLock + ")");
  c.Exec(
      "CREATE TABLE IF NOT EXISTS users("
      "  id BIGSERIAL PRIMARY KEY, device TEXT NOT NULL UNIQUE, created BIGINT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS backups("
      "  id BIGSERIAL PRIMARY KEY, code_hash BYTEA NOT NULL UNIQUE,"
      "  user_id BIGINT NOT NULL REFERENCES users(id), created BIGINT NOT NULL, data TEXT NOT NULL);"
      "CREATE INDEX IF NOT EXISTS backups_user ON backups(user_id, id);"
      "CREATE TABLE IF NOT EXISTS counters("
      "  user_id BIGINT NOT NULL REFERENCES users(id), name TEXT NOT NULL, started BIGINT NOT NULL,"
      "  PRIMARY KEY(user_id, name));"
      "CREATE TABLE IF NOT EXISTS rank_buckets("
      "  stat TEXT NOT NULL, bucket BIGINT NOT NULL, players BIGINT NOT NULL, PRIMARY KEY(stat, bucket));"
      // Insert-only, so posts never wait on each other's bucket rows; folded away every interval.
      "CREATE TABLE IF NOT EXISTS rank_deltas(stat TEXT NOT NULL, bucket BIGINT NOT NULL, players BIGINT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS lookup_throttle("
      "  address TEXT PRIMARY KEY, failures BIGINT NOT NULL, last_failure BIGINT NOT NULL,"
      "  locked_until BIGINT NOT NULL, in_flight BIGINT NOT NULL, in_flight_until BIGINT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS upload_buckets("
      "  scope TEXT NOT NULL, key TEXT NOT NULL, tokens DOUBLE PRECISION NOT NULL, updated BIGINT NOT NULL,"
      "  PRIMARY KEY(scope, key));");
  c.Exec(TotalsSql::CreateTable(kPg));
  for (std::size_t i = 0; i < Stats::kCount; ++i) c.Exec(TotalsSql::CreateRankIndex(i));
  // Every post rewrites a totals row: vacuum after a fixed number of dead rows, not a fraction of
  // a table that holds millions; the deltas table turns over entirely every interval.
  c.Exec(
      "ALTER TABLE totals SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 10000,"
      "  autovacuum_analyze_scale_factor = 0, autovacuum_analyze_threshold = 100000);"
      "ALTER TABLE rank_deltas SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 10000)");
  tx.Commit();
}

void PostgresStorage::LoadBuckets(PostgresConnection& c) {
  // The folded table and the deltas not yet folded: exact as of this reading.
  const auto r = c.Run(
      "SELECT stat, bucket, SUM(players)::bigint FROM "
      "(SELECT stat, bucket, players FROM rank_buckets UNION ALL SELECT stat, bucket, players FROM rank_deltas) b "
      "GROUP BY stat, bucket");
  std::vector<RankBuckets::Move> counts;
  counts.reserve(static_cast<std::size_t>(r.rows()));
  for (int i = 0; i < r.rows(); ++i) {
    // A stored name that matches no current statistic comes back as kCount or more; the row is
    // skipped, since the number is used as an index.
    const std::size_t stat = RankBuckets::StatOf(r.Text(i, 0));
    if (stat < Stats::kCount) counts.push_back({stat, r.Int(i, 1), r.Int(i, 2)});
  }
  // Replacing the whole set, rather than adding to it, also brings in what other servers have
  // posted.
  buckets_.Replace(counts);
}

int64_t PostgresStorage::EnsureUser(std::string_view device) {
  return With([&](PostgresConnection& c) {
    const std::string select = "SELECT id FROM users WHERE device = $1";
    // Looking first spares known devices a write.
    if (auto r = c.Run(select, {PostgresConnection::Of(device)}); r.rows() == 1) return r.Int(0, 0);
    // Another connection may insert the same device after the look-up above. DO NOTHING then
    // leaves its row in place, and the second SELECT finds the id whichever side won.
    c.Run(std::string("INSERT INTO users(device, created) VALUES($1, COALESCE($2::bigint, ") + kNowSql +
              ")) ON CONFLICT(device) DO NOTHING",
          {PostgresConnection::Of(device), Clock()});
    auto r = c.Run(select, {PostgresConnection::Of(device)});
    if (r.rows() != 1) throw DatabaseError("user vanished after creation", false);
    return r.Int(0, 0);
  });
}

// Unlike EnsureUser, this creates nothing for an unknown device.
std::optional<int64_t> PostgresStorage::FindUser(std::string_view device) {
  return With([&](PostgresConnection& c) -> std::optional<int64_t> {
    auto r = c.Run("SELECT id FROM users WHERE device = $1", {PostgresConnection::Of(device)});
    if (r.rows() == 1) return r.Int(0, 0);
    return std::nullopt;
  });
}

// Returns false when the code hash is already taken; the older backup then stays untouched and
// nothing is pruned.
bool PostgresStorage::StoreBackup(int64_t userId, std::string_view codeHash, std::string_view data, int keep) {
  return With([&](PostgresConnection& c) {
    PostgresConnection::Transaction tx(c);
    auto inserted = c.Run(std::string("INSERT INTO backups(code_hash, user_id, created, data) VALUES($1, $2, "
                                      "COALESCE($3::bigint, ") +
                              kNowSql + "), $4) ON CONFLICT(code_hash) DO NOTHING",
                          {PostgresConnection::Bytes(codeHash), PostgresConnection::Of(userId), Clock(),
                           PostgresConnection::Of(data)});
    if (inserted.Changed() != 1) return false;  // rolled back: nothing to keep
    // Ids grow with each insert, so the highest are the newest: with keep = 3 and ids 4, 7, 9 and
    // 12, backup 4 goes. A keep below 1 counts as 1, so the backup just stored survives.
    c.Run("DELETE FROM backups WHERE user_id = $1 AND id NOT IN "
          "(SELECT id FROM backups WHERE user_id = $1 ORDER BY id DESC LIMIT $2)",
          {PostgresConnection::Of(userId), PostgresConnection::Of(static_cast<int64_t>(std::max(1, keep)))});
    tx.Commit();
    return true;
  });
}

std::optional<std::string> PostgresStorage::FindBackup(std::string_view codeHash) {
  return With([&](PostgresConnection& c) -> std::optional<std::string> {
    // The hash is sent as binary because it may hold any byte, zero included.
    auto r = c.Run("SELECT data FROM backups WHERE code_hash = $1", {PostgresConnection::Bytes(codeHash)});
    if (r.rows() == 1) return r.Text(0, 0);
    return std::nullopt;
  });
}

// Stores a starting moment instead of a running value: at time 1000 an offset of 50 stores 950,
// and a reading at 1010 then shows 60 seconds elapsed. Setting an existing counter overwrites its
// start.
int64_t PostgresStorage::SetCounter(int64_t userId, std::string_view name, int64_t offset) {
  return With([&](PostgresConnection& c) {
    auto r = c.Run(std::string("INSERT INTO counters(user_id, name, started) VALUES($1, $2, COALESCE($4::bigint, ") +
                       kNowSql + ") - $3::bigint) ON CONFLICT(user_id, name) DO UPDATE SET started = excluded.started "
                                 "RETURNING started",
                   {PostgresConnection::Of(userId), PostgresConnection::Of(name), PostgresConnection::Of(offset),
                    Clock()});
    return r.Int(0, 0);
  });
}

std::optional<Storage::CounterReading> PostgresStorage::ReadCounter(int64_t userId, std::string_view name) {
  return With([&](PostgresConnection& c) -> std::optional<CounterReading> {
    // Start and current time come back from one statement, so the caller can subtract them without
    // mixing in its own clock.
    auto r = c.Run(std::string("SELECT started, COALESCE($3::bigint, ") + kNowSql +
                       ") FROM counters WHERE user_id = $1 AND name = $2",
                   {PostgresConnection::Of(userId), PostgresConnection::Of(name), Clock()});
    if (r.rows() != 1) return std::nullopt;
    return CounterReading{r.Int(0, 0), r.Int(0, 1)};
  });
}

Stats::Totals PostgresStorage::AddStatistics(int64_t userId, const Stats::Values& record) {
  // Filled inside the transaction but applied to the memory copy after With returns, so a post
  // that fails leaves the ranks as they were.
  std::vector<RankBuckets::Move> moves;
  Stats::Totals totals = With([&](PostgresConnection& c) {
    PostgresConnection::Transaction tx(c);
    // The row exists before it is locked, so two first posts of one player take turns instead of
    // both starting from nothing.
    c.Run("INSERT INTO totals(user_id, records) VALUES($1, 0) ON CONFLICT(user_id) DO NOTHING",
          {PostgresConnection::Of(userId)});
    auto r = c.Run(SelectTotalsSql(), {PostgresConnection::Of(userId)});
    Stats::Totals t;
    if (r.rows() != 1) throw DatabaseError("totals row vanished", false);
    t.records = r.Int(0, 0);
    for (std::size_t i = 0; i < Stats::kCount; ++i) {
      // Column 0 holds the record count, the values follow from column 1, and the bests start
      // right after the last value.
      t.value[i] = r.Real(0, static_cast<int>(1 + i));
      t.best[i] = r.Real(0, static_cast<int>(1 + Stats::kCount + i));
    }
    // A count of 0 means the row is the empty one just inserted, so this player isn't in any
    // bucket yet. Moves gets null then, rather than zeros that would look like an earlier
    // standing.
    const bool known = t.records > 0;
    const Stats::Totals before = t;
    Stats::Apply(record, t);
    moves = RankBuckets::Moves(known ? &before : nullptr, t);
    std::vector<Param> params = TotalsParams(userId, t);
    MoveArrays(moves, params);
    c.Run(PostTotalsSql(), params);
    tx.Commit();
    return t;
  });
  // This server's own copy sees the move at once; the others at their next reload.
  buckets_.Apply(moves);
  return totals;
}

// A place is one more than the number of players ahead: those the memory counts report plus those
// the query finds inside the player's own bucket. With 120 from memory and 4 from the query, the
// place is 125. The memory part may trail posts made through other servers until the next reload.
Stats::Standing PostgresStorage::Rank(const Stats::Totals& totals) {
  std::vector<Param> params;
  params.reserve(2 * Stats::kCount);
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    // Each statistic gives a pair, its value and the end of its bucket, so the first uses $1 and
    // $2 and the second $3 and $4. Both go through Stat to match the way the column stores them.
    params.push_back(PostgresConnection::Stat(i, totals.value[i]));
    params.push_back(PostgresConnection::Stat(i, RankBuckets::BucketEnd(totals.value[i])));
  }
  return With([&](PostgresConnection& c) {
    auto r = c.Run(RankSql(), params);
    Stats::Standing standing;
    for (std::size_t i = 0; i < Stats::kCount; ++i) {
      const int64_t above = buckets_.Above(i, RankBuckets::Bucket(totals.value[i])) + r.Int(0, static_cast<int>(i));
      standing.playerPlace[i] = static_cast<double>(1 + above);
    }
    standing.rankedPlayers = buckets_.Players();
    return standing;
  });
}

int64_t PostgresStorage::AdmitLookup(const std::string& address, LookupThrottle::Ticket& ticket) {
  return With([&](PostgresConnection& c) -> int64_t {
    // Cleared first, so a return before Admit leaves a ticket that FinishLookup won't count down.
    ticket.counted = false;
    PostgresConnection::Transaction tx(c);
    auto r = c.Run(
        "SELECT failures, last_failure, locked_until, in_flight, in_flight_until FROM lookup_throttle "
        "WHERE address = $1 FOR UPDATE",
        {PostgresConnection::Of(address)});
    // The row comes into being in FinishLookup, with the address's first failure.
    if (r.rows() != 1) return 0;  // no failures yet: nothing to hold back
    LookupThrottle::Entry e = ReadEntry(r);
    // The row is locked while the rule runs, so two servers can't both see no look-up in flight
    // and admit one each.
    const int64_t wait = LookupThrottle::Admit(options_.lookups, e, Now(c), ticket);
    // Leaving without Commit rolls back, so a refused look-up changes nothing in the table.
    if (wait > 0) return wait;
    // Admit alters just these two fields, so the others needn't be written.
    c.Run("UPDATE lookup_throttle SET in_flight = $2, in_flight_until = $3 WHERE address = $1",
          {PostgresConnection::Of(address), PostgresConnection::Of(e.inFlight), PostgresConnection::Of(e.inFlightUntil)});
    tx.Commit();
    return 0;
  });
}

// A failure is recorded even when the ticket wasn't counted, because an address's first look-ups
// run uncounted and their failures are what start its row.
void PostgresStorage::FinishLookup(const std::string& address, const LookupThrottle::Ticket& ticket, bool found) {
  if (found && !ticket.counted) return;  // nothing to record
  With([&](PostgresConnection& c) {
    PostgresConnection::Transaction tx(c);
    // FOR UPDATE can't lock a row that doesn't exist. Inserting zeros first makes parallel first
    // failures take turns, so each one is counted.
    c.Run("INSERT INTO lookup_throttle VALUES($1, 0, 0, 0, 0, 0) ON CONFLICT(address) DO NOTHING",
          {PostgresConnection::Of(address)});
    auto r = c.Run(
        "SELECT failures, last_failure, locked_until, in_flight, in_flight_until FROM lookup_throttle "
        "WHERE address = $1 FOR UPDATE",
        {PostgresConnection::Of(address)});
    LookupThrottle::Entry e = ReadEntry(r);
    LookupThrottle::Finish(options_.lookups, e, Now(c), ticket, found);
    c.Run("UPDATE lookup_throttle SET failures = $2, last_failure = $3, locked_until = $4, in_flight = $5, "
          "in_flight_until = $6 WHERE address = $1",
          {PostgresConnection::Of(address), PostgresConnection::Of(e.failures), PostgresConnection::Of(e.lastFailure),
           PostgresConnection::Of(e.lockedUntil), PostgresConnection::Of(e.inFlight),
           PostgresConnection::Of(e.inFlightUntil)});
    tx.Commit();
  });
}

int64_t PostgresStorage::TakeUpload(const std::string& user, const std::string& address) {
  return With([&](PostgresConnection& c) {
    PostgresConnection::Transaction tx(c);
    // One reading serves both buckets, so they are refilled to the same moment.
    const int64_t now = Now(c);
    // Locked user first, then address, in every transaction: no two can wait on each other.
    auto lock = [&](const char* scope, const std::string& key, const UploadRate& rate) {
      // A key seen for the first time starts with a fresh bucket; for a known one the INSERT does
      // nothing and the stored bucket is read.
      const auto fresh = UploadThrottle::Fresh(rate, now);
      c.Run("INSERT INTO upload_buckets VALUES($1, $2, $3, $4) ON CONFLICT(scope, key) DO NOTHING",
            {PostgresConnection::Of(std::string_view(scope)), PostgresConnection::Of(key),
             PostgresConnection::Of(fresh.tokens), PostgresConnection::Of(fresh.updated)});
      auto r = c.Run("SELECT tokens, updated FROM upload_buckets WHERE scope = $1 AND key = $2 FOR UPDATE",
                     {PostgresConnection::Of(std::string_view(scope)), PostgresConnection::Of(key)});
      return UploadThrottle::Bucket{r.Real(0, 0), r.Int(0, 1)};
    };
    auto store = [&](const char* scope, const std::string& key, const UploadThrottle::Bucket& b) {
      c.Run("UPDATE upload_buckets SET tokens = $3, updated = $4 WHERE scope = $1 AND key = $2",
            {PostgresConnection::Of(std::string_view(scope)), PostgresConnection::Of(key),
             PostgresConnection::Of(b.tokens), PostgresConnection::Of(b.updated)});
    };
    UploadThrottle::Bucket u = lock("user", user, options_.backupUploadsPerUser);
    UploadThrottle::Bucket a = lock("address", address, options_.backupUploadsPerAddress);
    // Take decides on both buckets together, which is why both are locked beforehand. They are
    // written back even when the answer is to wait, unlike a refused look-up in AdmitLookup.
    const int64_t wait =
        UploadThrottle::Take(options_.backupUploadsPerUser, u, options_.backupUploadsPerAddress, a, now);
    store("user", user, u);
    store("address", address, a);
    tx.Commit();
    return wait;
  });
}

// Adds count players in bulk, with fill supplying the device and totals of each. Rows and bucket
// counts go in as one transaction with the rank indexes dropped; after the commit the indexes are
// rebuilt on separate connections, the tables vacuumed and the memory counts reloaded.
void PostgresStorage::ImportPlayers(int64_t count, const PlayerFill& fill) {
  // Bounds the text held in memory: 50000 players go out in three rounds of 20000, 20000 and
  // 10000.
  constexpr int64_t kChunk = 20000;
  With([&](PostgresConnection& c) {
    PostgresConnection::Transaction tx(c);
    // Keeps other writers, including a second import, off both tables, so the ids chosen below
    // stay free until the commit.
    c.Exec("LOCK TABLE users, totals IN SHARE ROW EXCLUSIVE MODE");
    // Without the indexes, the copy needn't update each of them for each row. The drop belongs to
    // the transaction, so a failed import brings them back.
    for (std::size_t i = 0; i < Stats::kCount; ++i) c.Exec(TotalsSql::DropRankIndex(i));
    // Ids are given out here rather than by the sequence, so both COPY texts can carry them. With
    // a highest id of 40, player 0 gets 41; an empty table starts at 1.
    const int64_t first = c.Run("SELECT COALESCE(MAX(id), 0) FROM users").Int(0, 0) + 1;
    const int64_t now = Now(c);
    std::map<std::pair<std::size_t, int64_t>, int64_t> counts;
    // This list has to match the order in which the fields of each row are appended below: id,
    // records, values, bests.
    std::string columns = "user_id, records";
    for (std::size_t i = 0; i < Stats::kCount; ++i) columns += ", " + TotalsSql::ValueColumn(i);
    for (std::size_t i = 0; i < Stats::kCount; ++i) columns += ", " + TotalsSql::BestColumn(i);
    std::string users, rows, device;
    for (int64_t start = 0; start < count; start += kChunk) {
      users.clear();
      rows.clear();
      for (int64_t n = start; n < std::min(count, start + kChunk); ++n) {
        Stats::Totals t;
        // The buffer is reused, so it is emptied before fill writes the next device into it.
        device.clear();
        fill(n, device, t);
        const std::string id = std::to_string(first + n);
        users += id + "\t";
        // The device is the one free text in the rows; the other fields are numbers and need no
        // escaping.
        CopyText(users, device);
        users.append("\t").append(std::to_string(now)).append("\n");
        rows += id + "\t" + std::to_string(t.records);
        for (const bool best : {false, true}) {
          for (std::size_t i = 0; i < Stats::kCount; ++i) {
            rows += '\t';
            rows += *PostgresConnection::Stat(i, best ? t.best[i] : t.value[i]).text;
          }
        }
        rows += '\n';
        // Players are counted by the bucket of their value, as ranks are; bests play no part.
        for (std::size_t i = 0; i < Stats::kCount; ++i) counts[{i, RankBuckets::Bucket(t.value[i])}] += 1;
      }
      c.Copy("COPY users(id, device, created) FROM STDIN", users);
      c.Copy("COPY totals(" + columns + ") FROM STDIN", rows);
    }
    // COPY with explicit ids doesn't move the sequence, so without this the next new user would be
    // given an id already in use. The floor of 1 is for an empty table, since setval refuses 0.
    c.Run("SELECT setval(pg_get_serial_sequence('users', 'id'), GREATEST((SELECT MAX(id) FROM users), 1))");
    std::vector<RankBuckets::Move> moves;
    for (const auto& [key, players] : counts) moves.push_back({key.first, key.second, players});
    std::vector<Param> params;
    MoveArrays(moves, params);
    // The counts go straight into the folded table instead of through rank_deltas, and are added
    // to what is already there.
    c.Run("INSERT INTO rank_buckets(stat, bucket, players) "
          "SELECT * FROM unnest($1::text[], $2::bigint[], $3::bigint[]) AS m(stat, bucket, players) "
          "ORDER BY stat, bucket ON CONFLICT(stat, bucket) DO UPDATE SET players = rank_buckets.players + "
          "excluded.players",
          params);
    // The builders below work on other connections, which would wait on this transaction's locks,
    // so it has to commit first.
    tx.Commit();
  });
  // The rank indexes are built side by side, each on its own connection.
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> builders;
  std::mutex faultMutex;
  std::string fault;
  for (int b = 0; b < 4; ++b) {
    builders.emplace_back([&] {
      try {
        PostgresConnection own(conninfo_);
        // Building an index on a large table may well outlast the 30-second limit that the
        // constructor sets.
        own.Exec("SET maintenance_work_mem = '256MB'; SET statement_timeout = 0");
        // The atomic counter hands each index to exactly one builder, and a builder stops once the
        // number reaches kCount.
        for (std::size_t i = next++; i < Stats::kCount; i = next++) own.Exec(TotalsSql::CreateRankIndex(i));
      } catch (const std::exception& e) {
        // An exception leaving a thread would end the process, so its text is kept and thrown
        // after the join; if several builders fail, the last one to write is reported.
        std::lock_guard lock(faultMutex);
        fault = e.what();
      }
    });
  }
  for (auto& t : builders) t.join();
  if (!fault.empty()) throw DatabaseError("import: " + fault, false);
  With([&](PostgresConnection& c) {
    // Vacuumed as well as analysed: a rank counts inside a bucket from the index alone only where
    // the table's pages are marked all-visible, and freshly copied pages are not.
    c.Exec("SET statement_timeout = 0");
    // VACUUM can't run inside a transaction, and several statements sent in one string count as
    // one, so it goes out alone.
    c.Exec("VACUUM (ANALYZE) users, totals, rank_buckets");
    // This connection stays in use by its thread, so the usual limit is put back.
    c.Exec("SET statement_timeout = '30s'");
    LoadBuckets(c);
  });
}

void PostgresStorage::RunMaintenance(PostgresConnection& c) {
  {
    PostgresConnection::Transaction tx(c);
    // The try form returns at once: if another server holds the lock, this one skips the fold and
    // the clean-up but still reloads below. Deleting the deltas and adding their sums is one
    // statement, so a failure can't lose a move or count it twice.
    if (c.Run(std::string("SELECT pg_try_advisory_xact_lock(") + kFoldLock + ")").Text(0, 0) == "t") {
      // Folded in (statistic, bucket) order, so the fold never waits on a lock cycle.
      c.Run(
          "WITH gone AS (DELETE FROM rank_deltas RETURNING stat, bucket, players) "
          "INSERT INTO rank_buckets(stat, bucket, players) "
          "SELECT stat, bucket, SUM(players) FROM gone GROUP BY stat, bucket ORDER BY stat, bucket "
          "ON CONFLICT(stat, bucket) DO UPDATE SET players = rank_buckets.players + excluded.players");
      const int64_t now = Now(c);
      // Drops addresses that are unlocked, quiet for long enough and without a live look-up; with
      // the default rules, quiet means more than 2 * 300 + 600 = 1200 seconds.
      c.Run("DELETE FROM lookup_throttle WHERE locked_until <= $1 AND last_failure < $1 - $2 "
            "AND (in_flight = 0 OR in_flight_until <= $1)",
            {PostgresConnection::Of(now), PostgresConnection::Of(LookupThrottle::ForgiveAfter(options_.lookups))});
      // Users and addresses have separate rates and so separate times to refill, hence one DELETE
      // for each scope.
      const std::pair<const char*, const UploadRate*> scopes[] = {{"user", &options_.backupUploadsPerUser},
                                                                  {"address", &options_.backupUploadsPerAddress}};
      for (const auto& [scope, rate] : scopes) {
        c.Run("DELETE FROM upload_buckets WHERE scope = $1 AND updated < $2",
              {PostgresConnection::Of(std::string_view(scope)),
               PostgresConnection::Of(now - UploadThrottle::RefillAll(*rate))});
      }
    }
    tx.Commit();
  }
  // Runs after the commit, so it reads the folded table, and also when the fold was skipped,
  // because that is how moves from other servers arrive.
  LoadBuckets(c);
}

void PostgresStorage::Maintain() {
  // One run at a time within this process; the advisory lock does the same between servers.
  std::lock_guard lock(maintenanceMutex_);
  try {
    With([this](PostgresConnection& c) { RunMaintenance(c); });
  } catch (const std::exception& e) {
    // The maintenance thread has no handler of its own, so a fault is logged here instead of
    // ending the process, and the next interval tries again.
    const std::string line = std::string("database maintenance: ") + e.what();
    if (options_.log) {
      options_.log(line);
    } else {
      std::cerr << line << '\n';
    }
  }
}

}  // namespace vexa::server
