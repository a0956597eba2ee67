/*
 * Keeps users, backups, counters, leaderboard totals and throttle states in one SQLite file.
 * Changes run as jobs on a GroupCommitQueue over the single writer connection, while plain reads
 * use a connection per thread. Leaderboard places come from bucket counts held in memory and
 * mirrored in the rank_buckets table: a post's moves are summed in transactionMoves_, written just
 * before the commit, and applied to buckets_ once committed. The constructor has to create the
 * schema and load the buckets before the queue starts, and a background thread copies the log into
 * the database file.
 */
#include "server/sqlite_storage.h"

#include <sqlite3.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "server/totals_sql.h"

namespace vexa::server {

namespace {

using Stats = LeaderboardStatistics;
constexpr TotalsSql::Dialect kLite = TotalsSql::Dialect::Sqlite;
// Enough to carry a burst of every worker's posts in one commit, few enough that no caller waits
// behind a long transaction.
constexpr std::size_t kMaxBatch = 256;

// All bucket changes of a transaction in one statement: [[stat, bucket, players], …] as JSON.
constexpr const char* kMoveBucketsSql =
    "INSERT INTO rank_buckets(stat, bucket, players) "
    "SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]'), json_extract(value, '$[2]') "
    "FROM json_each(?1) WHERE true "
    "ON CONFLICT(stat, bucket) DO UPDATE SET players = players + excluded.players";

// Builds the array that kMoveBucketsSql unpacks. Column names are inserted without escaping, so
// they must hold no quotes or backslashes. No moves give "[]", which makes the statement insert
// nothing.
std::string MovesJson(const std::vector<RankBuckets::Move>& moves) {
  std::string json = "[";
  for (const auto& m : moves) {
    if (json.size() > 1) json += ',';
    json += "[\"";
    json += Stats::Definitions()[m.stat].column;
    json += "\"," + std::to_string(m.bucket) + "," + std::to_string(m.players) + "]";
  }
  return json + "]";
}

// The numbering has to match the upsert's parameters: user, record count, then all values, then
// all bests. If kCount were 4, the values would take 3 to 6 and the bests 7 to 10.
void BindTotals(SqliteConnection::Statement& s, int64_t userId, const Stats::Totals& totals) {
  s.Bind(1, userId).Bind(2, totals.records);
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    s.BindStat(static_cast<int>(3 + i), i, totals.value[i]);
    s.BindStat(static_cast<int>(3 + Stats::kCount + i), i, totals.best[i]);
  }
}

// Built once: the statement cache is keyed by the text.
const std::string& SelectTotalsSql() {
  static const std::string sql = TotalsSql::Select(kLite);
  return sql;
}
const std::string& UpsertTotalsSql() {
  static const std::string sql = TotalsSql::Upsert(kLite);
  return sql;
}
const std::string& RankSql() {
  static const std::string sql = TotalsSql::CountInsideBuckets(kLite);
  return sql;
}

}  // namespace

// The first three calls use writer_ directly, which is fine while no queue exists; afterwards the
// writer belongs to the queue's steps and jobs.
SqliteStorage::SqliteStorage(const std::filesystem::path& file, StorageOptions options)
    : file_(file), options_(std::move(options)), writer_(file, SqliteConnection::Role::Writer) {
  CreateSchema();
  LoadBuckets();
  WarmWriterCache();
  GroupCommitQueue::Steps steps;
  // Takes the write lock at the start. A deferred transaction that read first could be refused the
  // lock later because its snapshot had become old.
  steps.begin = [this] { writer_.Exec("BEGIN IMMEDIATE"); };
  steps.commit = [this] { writer_.Exec("COMMIT"); };
  steps.rollback = [this] {
    // Cleared before the ROLLBACK, so that even if that throws, the undone posts' moves cannot
    // slip into the next transaction.
    transactionMoves_.clear();
    writer_.Exec("ROLLBACK");
  };
  // The posts of one transaction often move players through the same buckets; their moves are
  // summed and written once, in one statement.
  steps.beforeCommit = [this] {
    std::vector<RankBuckets::Move> moves;
    for (const auto& [key, players] : transactionMoves_) {
      // Moves that cancel out need no write: one player entering a bucket and another leaving it
      // sum to 0.
      if (players != 0) moves.push_back({key.first, key.second, players});
    }
    transactionMoves_.clear();
    if (moves.empty()) return;
    // The `WHERE true` in this statement is needed by SQLite's parser, which could otherwise take
    // the ON of ON CONFLICT for a join condition.
    Statement move(writer_, kMoveBucketsSql);
    move.Bind(1, std::string_view(MovesJson(moves))).Step();
  };
  steps.savepoint = [this] { writer_.Exec("SAVEPOINT post"); };
  steps.release = [this] { writer_.Exec("RELEASE post"); };
  // Undoes one post's changes and leaves the transaction open, so the posts before it in the batch
  // survive.
  steps.rollbackToSavepoint = [this] { writer_.Exec("ROLLBACK TO post"); };
  steps.maintain = [this] { RunMaintenance(); };
  steps.interval = options_.maintenanceInterval;
  queue_ = std::make_unique<GroupCommitQueue>(std::move(steps), kMaxBatch);
  // Without an interval there is no copier thread, and SQLite's automatic checkpoints on the
  // writer stay on.
  if (options_.maintenanceInterval > std::chrono::milliseconds::zero()) {
    // Copying the log into the file is background work, never a commit's.
    writer_.Exec("PRAGMA wal_autocheckpoint = 0");
    // Twenty rounds per maintenance interval, but at least 10 ms apart: 60 s gives a round every 3
    // s, while 100 ms would give 5 ms and is raised to 10.
    const auto every = std::max(std::chrono::milliseconds(10), options_.maintenanceInterval / 20);
    copier_ = std::thread([this, every] {
      std::unique_ptr<SqliteConnection> own;
      std::unique_lock lock(copierMutex_);
      // Returns false when the time runs out, which starts a round, and true once the destructor
      // has set copierStop_, which ends the thread.
      while (!copierWake_.wait_for(lock, every, [this] { return copierStop_; })) {
        // The mutex is free during the copying, so the destructor can set the flag at any moment;
        // it then waits for the current round in join.
        lock.unlock();
        try {
          // Opened on the first round and kept. The query_only setting of a Reader connection does
          // not prevent a checkpoint.
          if (!own) own = std::make_unique<SqliteConnection>(file_, SqliteConnection::Role::Reader);
          // Never waits: copies what no reader still needs and leaves the rest for next time.
          sqlite3_wal_checkpoint_v2(own->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } catch (const std::exception&) {
          own.reset();  // opened again next round
        }
        lock.lock();
      }
    });
  }
}

// The copier and the queue both use members of this object, so they are ended before any member is
// destroyed. The copier may not have been started, hence the joinable test.
SqliteStorage::~SqliteStorage() {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the thread's test of
    // the flag and its going to sleep.
    std::lock_guard lock(copierMutex_);
    copierStop_ = true;
  }
  copierWake_.notify_all();
  if (copier_.joinable()) copier_.join();
  queue_.reset();
  std::lock_guard lock(readersMutex_);
  readers_.clear();
}

int64_t SqliteStorage::Now() const {
  // A supplied clock replaces the system's; its result must be in seconds too, as it is compared
  // with stored times.
  if (options_.clock) return options_.clock();
  // The file is on this machine, so its clock is this machine's.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Gives the calling thread its own connection, opened on first use. Connections are opened without
// SQLite's mutex, so the reference must not be passed to another thread. It stays valid while the
// map grows, because the map holds pointers.
SqliteConnection& SqliteStorage::Reader() {
  std::lock_guard lock(readersMutex_);
  auto& slot = readers_[std::this_thread::get_id()];
  if (!slot) slot = std::make_unique<SqliteConnection>(file_, SqliteConnection::Role::Reader);
  return *slot;
}

// Callers capture their locals by reference and read the results right after this returns. Jobs
// use writer_, not Reader(), whose snapshot would miss the open transaction's changes.
void SqliteStorage::Write(const std::function<void()>& job, const std::function<void()>& committed,
                          const std::function<void()>& kept) {
  queue_->Run(job, committed, kept);
}

// One transaction covers all tables and indexes, so a failure halfway leaves no partial schema.
void SqliteStorage::CreateSchema() {
  writer_.Exec("BEGIN IMMEDIATE");
  try {
    // The UNIQUE and PRIMARY KEY constraints also serve the upserts elsewhere: each ON CONFLICT
    // clause names columns that need such a constraint, and INSERT OR REPLACE replaces by it.
    writer_.Exec(
        "CREATE TABLE IF NOT EXISTS users("
        "  id INTEGER PRIMARY KEY, device TEXT NOT NULL UNIQUE, created INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS backups("
        "  id INTEGER PRIMARY KEY, code_hash BLOB NOT NULL UNIQUE,"
        "  user_id INTEGER NOT NULL REFERENCES users(id), created INTEGER NOT NULL, data TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS backups_user ON backups(user_id, id);"
        "CREATE TABLE IF NOT EXISTS counters("
        "  user_id INTEGER NOT NULL REFERENCES users(id), name TEXT NOT NULL, started INTEGER NOT NULL,"
        "  PRIMARY KEY(user_id, name)) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS rank_buckets("
        "  stat TEXT NOT NULL, bucket INTEGER NOT NULL, players INTEGER NOT NULL,"
        "  PRIMARY KEY(stat, bucket)) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS lookup_throttle("
        "  address TEXT PRIMARY KEY, failures INTEGER NOT NULL, last_failure INTEGER NOT NULL,"
        "  locked_until INTEGER NOT NULL, in_flight INTEGER NOT NULL, in_flight_until INTEGER NOT NULL) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS upload_buckets("
        "  scope TEXT NOT NULL, key TEXT NOT NULL, tokens REAL NOT NULL, updated INTEGER NOT NULL,"
        "  PRIMARY KEY(scope, key)) WITHOUT ROWID;");
    writer_.Exec(TotalsSql::CreateTable(kLite));
    for (std::size_t i = 0; i < Stats::kCount; ++i) writer_.Exec(TotalsSql::CreateRankIndex(i));
    writer_.Exec("COMMIT");
  } catch (const DatabaseError& e) {
    // A failing rollback is swallowed so that the error which caused it is the one reported.
    try {
      writer_.Exec("ROLLBACK");
    } catch (...) {
    }
    throw DatabaseError("database " + file_.string() + ": " + e.what(), e.busy());
  }
}

void SqliteStorage::WarmWriterCache() {
  // A post changes its player's totals row and one entry in each statistic's index, each on a
  // page of its own: with a cold cache every one of them is a read from the file first, and the
  // single writer spends its first minutes reading. When the totals and their indexes fit the
  // writer's cache, one pass over each brings them in now; a larger file warms as it is used.
  Statement pages(writer_, "PRAGMA page_count");
  Statement size(writer_, "PRAGMA page_size");
  Statement cache(writer_, "PRAGMA cache_size");
  if (!pages.Step() || !size.Step() || !cache.Step()) return;
  // SQLite reports a negative cache size in KiB and a positive one in pages. The writer's -262144
  // becomes 268435456 bytes, or 256 MiB.
  const int64_t cacheBytes = cache.Int(0) < 0 ? -cache.Int(0) * 1024 : cache.Int(0) * size.Int(0);
  // Leaves a quarter of the cache free: with 256 MiB and 4 KiB pages, a file of up to 49152 pages
  // is warmed and a larger one is not.
  if (pages.Int(0) * size.Int(0) > cacheBytes * 3 / 4) return;
  Statement(writer_, "SELECT max(records) FROM totals").Step();
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    const std::string column = TotalsSql::ValueColumn(i);
    // The count arrives only after the index range has been walked, so one Step reads it all; the
    // number itself is dropped. INDEXED BY makes the statement fail rather than use another index.
    Statement(writer_, "SELECT count(" + column + ") FROM totals INDEXED BY rank_" +
                           std::string(Stats::Definitions()[i].column) + " WHERE " + column + " > -1e308")
        .Step();
  }
}

// Replaces the counts in memory with the table's, so loading again does not count anyone twice. It
// reads through writer_, so once the queue runs it may be called only from the queue's callbacks.
void SqliteStorage::LoadBuckets() {
  std::vector<RankBuckets::Move> counts;
  Statement select(writer_, "SELECT stat, bucket, players FROM rank_buckets");
  while (select.Step()) {
    const std::size_t stat = RankBuckets::StatOf(select.Text(0));
    // Rows whose name matches no current statistic are skipped, as the index would lie outside the
    // arrays.
    if (stat < Stats::kCount) counts.push_back({stat, select.Int(1), select.Int(2)});
  }
  buckets_.Replace(counts);
}

// Safe to repeat: a known device keeps its row and its first creation time, and its existing id is
// returned.
int64_t SqliteStorage::EnsureUser(std::string_view device) {
  int64_t id = 0;
  const int64_t now = Now();
  Write([&] {
    Statement insert(writer_, "INSERT INTO users(device, created) VALUES(?1, ?2) ON CONFLICT(device) DO NOTHING");
    insert.Bind(1, device).Bind(2, now).Step();
    // The id is looked up separately because an insert that hits the conflict adds no row to take
    // it from.
    Statement select(writer_, "SELECT id FROM users WHERE device = ?1");
    select.Bind(1, device);
    if (!select.Step()) throw DatabaseError("user vanished after creation", false);
    id = select.Int(0);
  });
  return id;
}

std::optional<int64_t> SqliteStorage::FindUser(std::string_view device) {
  Statement select(Reader(), "SELECT id FROM users WHERE device = ?1");
  select.Bind(1, device);
  if (select.Step()) return select.Int(0);
  return std::nullopt;
}

// Returns false, with nothing stored, when the code hash is already in use by any backup.
bool SqliteStorage::StoreBackup(int64_t userId, std::string_view codeHash, std::string_view data, int keep) {
  bool stored = false;
  const int64_t now = Now();
  Write([&] {
    {
      Statement insert(writer_,
                       "INSERT INTO backups(code_hash, user_id, created, data) VALUES(?1, ?2, ?3, ?4) "
                       "ON CONFLICT(code_hash) DO NOTHING");
      insert.BindBlob(1, codeHash).Bind(2, userId).Bind(3, now).Bind(4, data).Step();
    }
    // Must directly follow the insert, since Changes reports the writer's latest change; a
    // conflict leaves it at 0.
    if (writer_.Changes() != 1) return;  // the digest is taken: nothing changed
    Statement trim(writer_,
                   "DELETE FROM backups WHERE user_id = ?1 AND id NOT IN "
                   "(SELECT id FROM backups WHERE user_id = ?1 ORDER BY id DESC LIMIT ?2)");
    // At least one is kept, or a `keep` of 0 would delete the backup just stored. New rows get the
    // highest id, so with `keep` 3 and ids 4, 7, 9 and 12, row 4 goes.
    trim.Bind(1, userId).Bind(2, static_cast<int64_t>(std::max(1, keep))).Step();
    stored = true;
  });
  return stored;
}

std::optional<std::string> SqliteStorage::FindBackup(std::string_view codeHash) {
  Statement select(Reader(), "SELECT data FROM backups WHERE code_hash = ?1");
  // Has to be bound as a blob, like in StoreBackup: SQLite never treats a blob and a text as
  // equal, even with the same bytes.
  select.BindBlob(1, codeHash);
  if (select.Step()) return select.Text(0);
  return std::nullopt;
}

// Stores the moment the counter would have stood at zero, so it runs on without further writes. An
// offset of 90 set at time 1000 stores 910.
int64_t SqliteStorage::SetCounter(int64_t userId, std::string_view name, int64_t offset) {
  const int64_t started = Now() - offset;
  Write([&] {
    Statement upsert(writer_,
                     "INSERT INTO counters(user_id, name, started) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(user_id, name) DO UPDATE SET started = excluded.started");
    upsert.Bind(1, userId).Bind(2, name).Bind(3, started).Step();
  });
  return started;
}

std::optional<Storage::CounterReading> SqliteStorage::ReadCounter(int64_t userId, std::string_view name) {
  Statement select(Reader(), "SELECT started FROM counters WHERE user_id = ?1 AND name = ?2");
  select.Bind(1, userId).Bind(2, name);
  if (!select.Step()) return std::nullopt;
  // The start comes with the current time from the same clock, so the caller can take the
  // difference: 910 read at 1060 makes 150.
  return CounterReading{select.Int(0), Now()};
}

// Adds one record to a player's totals and returns the new totals. Reading and writing back happen
// in the same job on the writer, so no other post can come between them.
Stats::Totals SqliteStorage::AddStatistics(int64_t userId, const Stats::Values& record) {
  Stats::Totals totals;
  std::vector<RankBuckets::Move> moves;
  // The work is split over three callbacks. The job changes the totals row, the last one passes
  // the moves on to beforeCommit, and the middle one updates buckets_ after the commit, so that
  // memory does not count a post that was rolled back.
  Write(
      [&] {
        // Starts from zero, so running the job again would not add to an earlier attempt's result.
        totals = Stats::Totals{};
        bool known = false;
        {
          Statement select(writer_, SelectTotalsSql());
          select.Bind(1, userId);
          if (select.Step()) {
            known = true;
            totals.records = select.Int(0);
            for (std::size_t i = 0; i < Stats::kCount; ++i) {
              // Columns follow the select's order: the record count at 0, then kCount values, then
              // kCount bests.
              totals.value[i] = select.Real(static_cast<int>(1 + i));
              totals.best[i] = select.Real(static_cast<int>(1 + Stats::kCount + i));
            }
          }
        }
        // Apply changes the totals in place, and the old values are needed to tell which buckets
        // the player leaves.
        const Stats::Totals before = totals;
        Stats::Apply(record, totals);
        // A null pointer marks a player without a row, who has no old bucket to leave.
        moves = RankBuckets::Moves(known ? &before : nullptr, totals);
        Statement upsert(writer_, UpsertTotalsSql());
        BindTotals(upsert, userId, totals);
        upsert.Step();
      },
      [&] { buckets_.Apply(moves); },
      [&] {
        // Done outside the job because rolling back to a savepoint would not undo changes to this
        // map.
        for (const auto& m : moves) transactionMoves_[{m.stat, m.bucket}] += m.players;
      });
  return totals;
}

// Finds each place without counting the whole table: buckets_ gives the players in higher buckets,
// and one query counts those ahead within the player's own bucket. With 40 above and 2 inside, the
// place is 1 + 42 = 43.
Stats::Standing SqliteStorage::Rank(const Stats::Totals& totals) {
  Stats::Standing standing;
  SqliteConnection& db = Reader();
  Statement inside(db, RankSql());
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    inside.BindStat(static_cast<int>(2 * i + 1), i, totals.value[i]);
    // Each statistic takes two parameters, its value and the end of its bucket: 1 and 2 for the
    // first, 3 and 4 for the second.
    inside.Bind(static_cast<int>(2 * i + 2), RankBuckets::BucketEnd(totals.value[i]));
  }
  if (!inside.Step()) throw DatabaseError("rank query answered no row", false);
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    const int64_t above = buckets_.Above(i, RankBuckets::Bucket(totals.value[i])) + inside.Int(static_cast<int>(i));
    standing.playerPlace[i] = static_cast<double>(1 + above);
  }
  standing.rankedPlayers = buckets_.Players();
  return standing;
}

// Returns the time to wait, with 0 meaning the lookup may go ahead. The ticket has to be handed to
// FinishLookup afterwards.
int64_t SqliteStorage::AdmitLookup(const std::string& address, LookupThrottle::Ticket& ticket) {
  int64_t wait = 0;
  const int64_t now = Now();
  Write([&] {
    LookupThrottle::Entry e;
    bool known = false;
    {
      Statement select(writer_,
                       "SELECT failures, last_failure, locked_until, in_flight, in_flight_until "
                       "FROM lookup_throttle WHERE address = ?1");
      select.Bind(1, std::string_view(address));
      if (select.Step()) {
        known = true;
        // The order of the selected columns must match the order of Entry's fields.
        e = {select.Int(0), select.Int(1), select.Int(2), select.Int(3), select.Int(4)};
      }
    }
    wait = LookupThrottle::Admit(options_.lookups, e, now, ticket);
    // A refused lookup changes nothing, and an address without a row has nothing to update, so a
    // first lookup writes no row here.
    if (!known || wait > 0) return;
    Statement update(writer_, "UPDATE lookup_throttle SET in_flight = ?2, in_flight_until = ?3 WHERE address = ?1");
    update.Bind(1, std::string_view(address)).Bind(2, e.inFlight).Bind(3, e.inFlightUntil).Step();
  });
  return wait;
}

// Records the outcome of an admitted lookup. A successful one that was not counted skips the queue
// altogether.
void SqliteStorage::FinishLookup(const std::string& address, const LookupThrottle::Ticket& ticket, bool found) {
  if (found && !ticket.counted) return;  // nothing to record
  const int64_t now = Now();
  Write([&] {
    LookupThrottle::Entry e;
    {
      Statement select(writer_,
                       "SELECT failures, last_failure, locked_until, in_flight, in_flight_until "
                       "FROM lookup_throttle WHERE address = ?1");
      select.Bind(1, std::string_view(address));
      // Without a row, the default entry is used: AdmitLookup creates none, and maintenance may
      // have deleted an old one.
      if (select.Step()) e = {select.Int(0), select.Int(1), select.Int(2), select.Int(3), select.Int(4)};
    }
    LookupThrottle::Finish(options_.lookups, e, now, ticket, found);
    Statement upsert(writer_,
                     "INSERT OR REPLACE INTO lookup_throttle(address, failures, last_failure, locked_until, in_flight, "
                     "in_flight_until) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    upsert.Bind(1, std::string_view(address))
        .Bind(2, e.failures)
        .Bind(3, e.lastFailure)
        .Bind(4, e.lockedUntil)
        .Bind(5, e.inFlight)
        .Bind(6, e.inFlightUntil)
        .Step();
  });
}

// Charges one upload to both the user and the address. Both buckets are read and written in the
// same job, so parallel uploads cannot spend the same tokens twice.
int64_t SqliteStorage::TakeUpload(const std::string& user, const std::string& address) {
  int64_t wait = 0;
  const int64_t now = Now();
  Write([&] {
    auto read = [&](const char* scope, const std::string& key, const UploadRate& rate) {
      Statement select(writer_, "SELECT tokens, updated FROM upload_buckets WHERE scope = ?1 AND key = ?2");
      select.Bind(1, std::string_view(scope)).Bind(2, std::string_view(key));
      if (select.Step()) return UploadThrottle::Bucket{select.Real(0), select.Int(1)};
      // A key without a row starts fresh, which is what lets RunMaintenance delete buckets that
      // have had time to refill.
      return UploadThrottle::Fresh(rate, now);
    };
    auto write = [&](const char* scope, const std::string& key, const UploadThrottle::Bucket& b) {
      Statement upsert(writer_, "INSERT OR REPLACE INTO upload_buckets(scope, key, tokens, updated) VALUES(?1, ?2, ?3, ?4)");
      upsert.Bind(1, std::string_view(scope)).Bind(2, std::string_view(key)).Bind(3, b.tokens).Bind(4, b.updated).Step();
    };
    UploadThrottle::Bucket u = read("user", user, options_.backupUploadsPerUser);
    UploadThrottle::Bucket a = read("address", address, options_.backupUploadsPerAddress);
    wait = UploadThrottle::Take(options_.backupUploadsPerUser, u, options_.backupUploadsPerAddress, a, now);
    // Both are written back even when the upload has to wait.
    write("user", user, u);
    write("address", address, a);
  });
  return wait;
}

// Adds many players in one transaction, so a failure leaves none of them and brings the dropped
// indexes back.
void SqliteStorage::ImportPlayers(int64_t count, const PlayerFill& fill) {
  const int64_t now = Now();
  Write(
      [&] {
        // Building each index once at the end is cheaper than updating it for every inserted row.
        for (std::size_t i = 0; i < Stats::kCount; ++i) writer_.Exec(TotalsSql::DropRankIndex(i));
        std::string device;
        std::map<std::pair<std::size_t, int64_t>, int64_t> counts;
        for (int64_t n = 0; n < count; ++n) {
          Stats::Totals totals;
          // The string is reused between rounds, so it is emptied before `fill` sets the next
          // name.
          device.clear();
          fill(n, device, totals);
          int64_t userId = 0;
          {
            // Unlike EnsureUser, this has no conflict clause: a device that already exists makes
            // the whole import fail.
            Statement insert(writer_, "INSERT INTO users(device, created) VALUES(?1, ?2) RETURNING id");
            insert.Bind(1, std::string_view(device)).Bind(2, now);
            if (!insert.Step()) throw DatabaseError("import: no id for a new user", false);
            userId = insert.Int(0);
          }
          Statement upsert(writer_, UpsertTotalsSql());
          BindTotals(upsert, userId, totals);
          upsert.Step();
          // Each player adds one to a single bucket per statistic; the sums are written once after
          // the loop.
          for (std::size_t i = 0; i < Stats::kCount; ++i) counts[{i, RankBuckets::Bucket(totals.value[i])}] += 1;
        }
        std::vector<RankBuckets::Move> moves;
        for (const auto& [key, players] : counts) moves.push_back({key.first, key.second, players});
        // The statement adds to existing rows, so players counted before the import stay counted.
        Statement move(writer_, kMoveBucketsSql);
        move.Bind(1, std::string_view(MovesJson(moves))).Step();
        for (std::size_t i = 0; i < Stats::kCount; ++i) writer_.Exec(TotalsSql::CreateRankIndex(i));
      },
      [&] { LoadBuckets(); });
}

// Copies the whole log into the database and cuts it to zero length, waiting at most `patience`
// for other connections. Returns false if they were still in the way, which is no error. It must
// run outside a transaction, where SQLite would refuse the checkpoint.
bool SqliteStorage::TruncateLog(std::chrono::milliseconds patience) {
  writer_.SetBusyTimeout(static_cast<int>(patience.count()));
  // Assumes blocked until the result row says otherwise.
  int busy = 1;
  int rc = SQLITE_OK;
  {
    sqlite3_stmt* stmt = nullptr;
    // Prepared here rather than through Statement, which would turn a busy result into an
    // exception.
    rc = sqlite3_prepare_v2(writer_.handle(), "PRAGMA wal_checkpoint(TRUNCATE)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        // The first column is 0 when the checkpoint ran to the end and 1 when it was blocked.
        busy = sqlite3_column_int(stmt, 0);
        rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(stmt);
  }
  // Restores the constructor's time-out before Fail can throw, or later writes would keep the
  // short one.
  writer_.SetBusyTimeout(5000);
  // The low byte holds the basic code: 517, an extended form of busy, gives 5, which is
  // SQLITE_BUSY.
  const int primary = rc & 0xff;
  if (rc != SQLITE_OK && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) writer_.Fail("checkpoint failed", rc);
  return rc == SQLITE_OK && busy == 0;
}

// Runs as the queue's maintain step, between transactions. An error ends the round and is logged,
// not thrown, and the steps left out get another chance in the next round.
void SqliteStorage::RunMaintenance() {
  try {
    // Readers finish within milliseconds; waiting longer would hold up the writes queued behind.
    TruncateLog(std::chrono::milliseconds(100));
    // The table is the record; another process on the same file may have moved players too.
    LoadBuckets();
    const int64_t now = Now();
    {
      // An entry goes only when its lock has run out, its last failure is old enough to be
      // forgiven and no lookup is still in flight. With a ForgiveAfter of 3600 at time 10000, the
      // last failure must be before 6400.
      Statement lookups(writer_,
                        "DELETE FROM lookup_throttle WHERE locked_until <= ?1 AND last_failure < ?1 - ?2 "
                        "AND (in_flight = 0 OR in_flight_until <= ?1)");
      lookups.Bind(1, now).Bind(2, LookupThrottle::ForgiveAfter(options_.lookups)).Step();
    }
    // A full bucket says nothing a fresh one would not.
    const std::pair<const char*, const UploadRate*> scopes[] = {{"user", &options_.backupUploadsPerUser},
                                                                {"address", &options_.backupUploadsPerAddress}};
    for (const auto& [scope, rate] : scopes) {
      Statement uploads(writer_, "DELETE FROM upload_buckets WHERE scope = ?1 AND updated < ?2");
      // A bucket untouched for longer than a complete refill is full by now: with a refill of 600
      // at time 10000, rows last updated before 9400 go.
      uploads.Bind(1, std::string_view(scope)).Bind(2, now - UploadThrottle::RefillAll(*rate)).Step();
    }
  } catch (const std::exception& e) {
    const std::string line = std::string("database maintenance: ") + e.what();
    if (options_.log) {
      options_.log(line);
    } else {
      std::cerr << line << '\n';
    }
  }
}

// Goes through the queue instead of calling RunMaintenance directly, because that uses writer_,
// which the queue's jobs use as well.
void SqliteStorage::Maintain() { queue_->MaintainNow(); }

}  // namespace vexa::server
