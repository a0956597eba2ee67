/*
 * Stores users, backups, counters and leaderboard totals in SQLite, and ranks players without
 * scanning everyone above them. Posting a record updates the player's totals, the per-bucket
 * player counts and the number of ranked players in one transaction, and ranking reads those
 * counts back. Statements are prepared once per connection and reused. Writers first take the
 * optional shared mutex, then open their transaction, so connections sharing it queue up instead
 * of colliding inside SQLite. Failures surface as DatabaseError, which also records whether the
 * database was merely busy.
 */
#include "server/server_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>

namespace vexa::server {

namespace {

using Stats = LeaderboardStatistics;

// The rank and totals SQL is assembled once from the statistics table; only column names that
// the table itself defines ever enter SQL text.
std::string ValueColumn(std::size_t i) { return std::string("v_") + Stats::Definitions()[i].column; }
std::string BestColumn(std::size_t i) { return std::string("b_") + Stats::Definitions()[i].column; }

// Lists the value columns first and then the best columns. The select, the upsert and the index
// arithmetic of their callers rely on this order. The separator also precedes the first column, so
// the result can be appended to an existing list.
std::string TotalsColumnsSql(const char* separator, const char* suffix) {
  std::string s;
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    s += separator;
    s += ValueColumn(i) + suffix;
  }
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    s += separator;
    s += BestColumn(i) + suffix;
  }
  return s;
}

const std::string& SelectTotalsSql() {
  // A function-local static is built on first use, and C++ makes that initialization thread-safe.
  static const std::string sql =
      "SELECT records" + TotalsColumnsSql(", ", "") + " FROM totals WHERE user_id = ?1";
  return sql;
}

const std::string& UpsertTotalsSql() {
  static const std::string sql = [] {
    std::string columns = "user_id, records" + TotalsColumnsSql(", ", "");
    std::string values = "?1, ?2";
    for (std::size_t i = 0; i < 2 * Stats::kCount; ++i) {
      // Parameters 1 and 2 are the user and the record count, so the 78 statistic columns take ?3
      // to ?80.
      values += ", ?" + std::to_string(i + 3);
    }
    std::string assignments = "records = excluded.records";
    for (std::size_t i = 0; i < Stats::kCount; ++i) {
      // Overwrites the stored value rather than adding to it: callers pass finished totals, not
      // the increment.
      assignments += ", " + ValueColumn(i) + " = excluded." + ValueColumn(i);
      assignments += ", " + BestColumn(i) + " = excluded." + BestColumn(i);
    }
    return "INSERT INTO totals(" + columns + ") VALUES(" + values + ") ON CONFLICT(user_id) DO UPDATE SET " +
           assignments;
  }();
  return sql;
}

// Counting the players above a value straight from an index costs one step per player above, so
// a median player of a million would cost half a million steps per statistic. Instead every
// statistic keeps a count of players per value bucket: exact buckets below 128, then 64 buckets
// per doubling. A rank is the sum of the buckets above plus an index count inside the player's
// own bucket, which holds at most a sixty-fourth of its doubling.
int64_t Bucket(double value) {
  // Fractions are cut off and negative values land in bucket 0.
  const int64_t v = value > 0 ? static_cast<int64_t>(value) : 0;
  if (v < 128) return v;
  // Picks the shift that brings v into 64 to 127. For 1000 the highest bit is bit 9, so the shift
  // is 3 and v >> 3 is 125.
  const int shift = 63 - __builtin_clzll(static_cast<unsigned long long>(v)) - 6;
  // 1000 gives 3 * 64 + 125 = 317. The numbering continues without a gap from the exact buckets:
  // 127 stays 127 and 128 becomes 64 + 64 = 128.
  return int64_t{shift} * 64 + (v >> shift);
}

// The first value of the next bucket: the exclusive end of `value`'s bucket.
double BucketEnd(double value) {
  const int64_t v = value > 0 ? static_cast<int64_t>(value) : 0;
  if (v < 128) return static_cast<double>(v + 1);
  const int shift = 63 - __builtin_clzll(static_cast<unsigned long long>(v)) - 6;
  // For 1000 this is 126 << 3 = 1008, so its bucket holds 1000 to 1007. The shift must be computed
  // as in Bucket, or a rank would miss players or count them twice.
  return static_cast<double>(((v >> shift) + 1) << shift);
}

const std::string& InBucketSql(std::size_t i) {
  static const std::array<std::string, Stats::kCount> sql = [] {
    std::array<std::string, Stats::kCount> out;
    for (std::size_t k = 0; k < Stats::kCount; ++k) {
      // The strict comparison leaves out ties and the player's own row, so equal values share a
      // place.
      out[k] = "SELECT COUNT(*) FROM totals WHERE " + ValueColumn(k) + " > ?1 AND " + ValueColumn(k) + " < ?2";
    }
    return out;
  }();
  return sql[i];
}

constexpr const char* kAboveBucketSql =
    "SELECT COALESCE(SUM(players), 0) FROM rank_buckets WHERE stat = ?1 AND bucket > ?2";
// Adds a signed number of players, so the same statement serves for leaving a bucket with -1 and
// entering one with +1.
constexpr const char* kBucketAddSql =
    "INSERT INTO rank_buckets(stat, bucket, players) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(stat, bucket) DO UPDATE SET players = players + excluded.players";

}  // namespace

// A prepared statement from the connection's cache, reset and unbound again when it goes out of
// scope so the next user finds it clean.
class ServerDatabase::Statement {
 public:
  // Equal SQL text yields the same underlying statement, so two of these objects with the same
  // text must not be alive at once on a connection.
  Statement(ServerDatabase& db, const std::string& sql) : db_(db), stmt_(db.Prepare(sql)) {}
  ~Statement() {
    // The reset also ends a query that was not read to its last row, which would otherwise keep
    // its read open.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  Statement& Bind(int index, double value) {
    Check(sqlite3_bind_double(stmt_, index, value));
    return *this;
  }
  Statement& Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer need not outlive the
    // call.
    Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& BindBlob(int index, std::string_view bytes) {
    Check(sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // Binds a statistic the way its column stores it: seconds as a float, everything else whole.
  Statement& BindStat(int index, std::size_t stat, double value) {
    if (Stats::Definitions()[stat].fractional) {
      return Bind(index, value);
    }
    return Bind(index, static_cast<int64_t>(value));
  }

  // True while there is a row; false once done.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
      return true;
    }
    if (rc == SQLITE_DONE) {
      return false;
    }
    db_.Fail("query failed", rc);
  }
  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const { return sqlite3_column_double(stmt_, column); }
  std::string Text(int column) const {
    // The text is fetched before its length, because this call may convert the value and change
    // the byte count. A NULL column reads as an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) {
      db_.Fail("bind failed", rc);
    }
  }
  ServerDatabase& db_;
  sqlite3_stmt* stmt_;
};

namespace {

// Commits on Commit(), rolls back when left early (an exception or a refused write).
class Transaction {
 public:
  Transaction(std::function<void(const char*)> exec, bool write) : exec_(std::move(exec)) {
    // IMMEDIATE takes SQLite's write lock up front. A plain BEGIN that reads first can be refused
    // when it later tries to write, because another connection has committed meanwhile.
    exec_(write ? "BEGIN IMMEDIATE" : "BEGIN");
  }
  ~Transaction() {
    if (!done_) {
      // An exception escaping a destructor during unwinding would end the program.
      try {
        exec_("ROLLBACK");
      } catch (...) {
        // Nothing better to do: the connection rolls back by itself when it closes.
      }
    }
  }
  void Commit() {
    exec_("COMMIT");
    // Set only after COMMIT succeeded, so a failed commit still leads to a rollback.
    done_ = true;
  }

 private:
  std::function<void(const char*)> exec_;
  bool done_ = false;
};

}  // namespace

ServerDatabase::ServerDatabase(const std::filesystem::path& file, std::mutex* writeLock) : writeLock_(writeLock) {
  // NOMUTEX turns off SQLite's own locking of the connection, so one ServerDatabase must not be
  // used by two threads at the same time.
  const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // SQLite can hand out a handle even when opening fails, and it must still be closed. The
    // message is copied first because it belongs to that handle.
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("cannot open database " + file.string() + ": " + message, false);
  }
  sqlite3_busy_timeout(db_, 5000);
  try {
    // With a write-ahead log, readers go on while one connection writes.
    Exec("PRAGMA journal_mode = WAL");
    // In WAL mode this skips the sync at each commit: a power cut may lose the latest commits but
    // does not corrupt the database.
    Exec("PRAGMA synchronous = NORMAL");
    // SQLite keeps this setting per connection, so each one must switch it on for the REFERENCES
    // clauses to be enforced.
    Exec("PRAGMA foreign_keys = ON");
    // The rank indexes of a large player base do not fit the 2 MiB default page cache.
    Exec("PRAGMA cache_size = -32768");
    // A log that was reset is cut back to this size rather than left at its largest.
    Exec("PRAGMA journal_size_limit = 67108864");
  } catch (...) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

ServerDatabase::~ServerDatabase() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [sql, stmt] : statements_) {
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db_);
}

void ServerDatabase::Fail(const std::string& what, int code) const {
  // Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
  // 517 & 0xff is 5, SQLITE_BUSY.
  const int primary = code & 0xff;
  throw DatabaseError(what + ": " + sqlite3_errmsg(db_), primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

// Runs one or more statements that take no parameters and return no rows of interest. The error
// text is allocated by SQLite, so it is copied and then released with sqlite3_free.
void ServerDatabase::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    const int primary = rc & 0xff;
    throw DatabaseError(std::string("database: ") + text, primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
  }
}

// Looks the statement up by its full SQL text and compiles it on first use. The cache owns the
// result until the connection closes, so callers must not finalize it. A failed compilation is not
// cached.
sqlite3_stmt* ServerDatabase::Prepare(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) {
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &stmt, nullptr);
  if (rc != SQLITE_OK) {
    Fail("prepare failed", rc);
  }
  statements_.emplace(sql, stmt);
  return stmt;
}

// Returns a lock that owns nothing when no mutex was given. The mutex is not recursive, so a
// method holding its turn must not call another that takes one.
std::unique_lock<std::mutex> ServerDatabase::WriteTurn() {
  return writeLock_ ? std::unique_lock<std::mutex>(*writeLock_) : std::unique_lock<std::mutex>();
}

// Tries to move the whole log into the database file and cut the log to zero length. Returns false
// when others kept it busy for longer than the given patience; other errors throw.
bool ServerDatabase::TruncateLog(std::chrono::milliseconds patience) {
  const auto turn = WriteTurn();
  sqlite3_busy_timeout(db_, static_cast<int>(patience.count()));
  // Starts as busy, so a run that yields no row does not count as success.
  int busy = 1;
  int rc = SQLITE_OK;
  {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        busy = sqlite3_column_int(stmt, 0);
        rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(stmt);
  }
  // Restores the normal waiting time before Fail can throw, so the short patience does not leak
  // into later queries.
  sqlite3_busy_timeout(db_, 5000);
  const int primary = rc & 0xff;
  if (rc != SQLITE_OK && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) Fail("checkpoint failed", rc);
  return rc == SQLITE_OK && busy == 0;
}

// Can run on each start: whatever exists already is left alone, and the single transaction means a
// failure leaves no half-made schema.
void ServerDatabase::CreateSchema() {
  const auto turn = WriteTurn();
  Transaction tx([this](const char* s) { Exec(s); }, true);
  Exec(
      "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
      "INSERT OR IGNORE INTO meta(key, value) VALUES('ranked_players', 0);"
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
      "  PRIMARY KEY(stat, bucket)) WITHOUT ROWID;");
  // The columns come from the statistics table and are fixed when the database table is first
  // created; IF NOT EXISTS does not add columns to an existing one.
  std::string totals = "CREATE TABLE IF NOT EXISTS totals(user_id INTEGER PRIMARY KEY REFERENCES users(id), "
                       "records INTEGER NOT NULL";
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    const char* type = Stats::Definitions()[i].fractional ? " REAL" : " INTEGER";
    totals += ", " + ValueColumn(i) + type + " NOT NULL DEFAULT 0";
  }
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    const char* type = Stats::Definitions()[i].fractional ? " REAL" : " INTEGER";
    totals += ", " + BestColumn(i) + type + " NOT NULL DEFAULT 0";
  }
  totals += ")";
  Exec(totals.c_str());
  CreateRankIndexes();
  tx.Commit();
}

void ServerDatabase::CreateRankIndexes() {
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    // Only the running values are indexed, since ranking does not read the best results.
    // ImportPlayers drops these indexes by name, so both places must build the name alike.
    const std::string sql = "CREATE INDEX IF NOT EXISTS rank_" + std::string(Stats::Definitions()[i].column) +
                            " ON totals(" + ValueColumn(i) + ")";
    Exec(sql.c_str());
  }
}

int64_t ServerDatabase::EnsureUser(std::string_view device, int64_t now) {
  {
    const auto turn = WriteTurn();
    // An existing device keeps its row and creation time. The id is looked up afterwards because
    // DO NOTHING gives none back, and the inner block frees the write turn before that read.
    Statement insert(*this, "INSERT INTO users(device, created) VALUES(?1, ?2) ON CONFLICT(device) DO NOTHING");
    insert.Bind(1, device).Bind(2, now).Step();
  }
  const auto id = FindUser(device);
  if (!id) {
    throw DatabaseError("user vanished after creation", false);
  }
  return *id;
}

std::optional<int64_t> ServerDatabase::FindUser(std::string_view device) {
  Statement select(*this, "SELECT id FROM users WHERE device = ?1");
  select.Bind(1, device);
  if (select.Step()) {
    return select.Int(0);
  }
  return std::nullopt;
}

// Inserts the backup and trims the user's older ones in one transaction. Returns false, with
// nothing changed, when the code's hash is already taken.
bool ServerDatabase::StoreBackup(int64_t userId, std::string_view codeHash, std::string_view data, int64_t now,
                                 int keep) {
  const auto turn = WriteTurn();
  Transaction tx([this](const char* s) { Exec(s); }, true);
  {
    Statement insert(*this,
                     "INSERT INTO backups(code_hash, user_id, created, data) VALUES(?1, ?2, ?3, ?4) "
                     "ON CONFLICT(code_hash) DO NOTHING");
    insert.BindBlob(1, codeHash).Bind(2, userId).Bind(3, now).Bind(4, data).Step();
  }
  // Must be read before the trim below, whose DELETE would replace the count.
  if (sqlite3_changes(db_) != 1) return false;  // rolled back: nothing to keep
  {
    Statement trim(*this,
                   "DELETE FROM backups WHERE user_id = ?1 AND id NOT IN "
                   "(SELECT id FROM backups WHERE user_id = ?1 ORDER BY id DESC LIMIT ?2)");
    // Keeping at least one protects the backup just inserted, which has the highest id, even if
    // keep is 0 or negative.
    trim.Bind(1, userId).Bind(2, static_cast<int64_t>(std::max(1, keep))).Step();
  }
  tx.Commit();
  return true;
}

std::optional<std::string> ServerDatabase::FindBackup(std::string_view codeHash) {
  Statement select(*this, "SELECT data FROM backups WHERE code_hash = ?1");
  select.BindBlob(1, codeHash);
  if (select.Step()) {
    return select.Text(0);
  }
  return std::nullopt;
}

void ServerDatabase::SetCounter(int64_t userId, std::string_view name, int64_t startedAt) {
  const auto turn = WriteTurn();
  // Setting a counter again replaces its start time, so there is one row per user and name.
  Statement upsert(*this,
                   "INSERT INTO counters(user_id, name, started) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(user_id, name) DO UPDATE SET started = excluded.started");
  upsert.Bind(1, userId).Bind(2, name).Bind(3, startedAt).Step();
}

std::optional<int64_t> ServerDatabase::CounterStart(int64_t userId, std::string_view name) {
  Statement select(*this, "SELECT started FROM counters WHERE user_id = ?1 AND name = ?2");
  select.Bind(1, userId).Bind(2, name);
  if (select.Step()) {
    return select.Int(0);
  }
  return std::nullopt;
}

// Ranking runs in its own read transaction after the write turn is released, so it does not hold
// up other writers. Posts committed in between may already show in the places.
ServerDatabase::LeaderboardResult ServerDatabase::PostStatistics(int64_t userId,
                                                                 const LeaderboardStatistics::Values& record) {
  LeaderboardResult result;
  result.totals = AddStatistics(userId, record);
  result.standing = Rank(result.totals);
  return result;
}

LeaderboardStatistics::Totals ServerDatabase::AddStatistics(int64_t userId,
                                                            const LeaderboardStatistics::Values& record) {
  LeaderboardStatistics::Totals totals;
  {
    // The turn is taken before the transaction and, being declared first, released after it has
    // ended. Reading, adding and writing back under one write lock keeps two posts for the same
    // user from losing one.
    const auto turn = WriteTurn();
  Transaction tx([this](const char* s) { Exec(s); }, true);
    bool known = false;
    {
      Statement select(*this, SelectTotalsSql());
      select.Bind(1, userId);
      if (select.Step()) {
        known = true;
        totals.records = select.Int(0);
        for (std::size_t i = 0; i < Stats::kCount; ++i) {
          totals.value[i] = select.Real(static_cast<int>(1 + i));
          // Column 0 is the record count, 1 to 39 are the values and 40 to 78 the best results.
          totals.best[i] = select.Real(static_cast<int>(1 + Stats::kCount + i));
        }
      }
    }
    const LeaderboardStatistics::Totals before = totals;
    Stats::Apply(record, totals);
    for (std::size_t i = 0; i < Stats::kCount; ++i) {
      const int64_t from = Bucket(before.value[i]);
      const int64_t to = Bucket(totals.value[i]);
      // Most of the saving is here: a value that stays in its bucket needs no count change. A new
      // player enters a bucket for each statistic, even with value 0.
      if (known && from == to) continue;
      if (known) {
        Statement leave(*this, kBucketAddSql);
        // A total rising from 120 to 130 leaves bucket 120 and, in the step below, enters bucket
        // 64 + 65 = 129.
        leave.Bind(1, std::string_view(Stats::Definitions()[i].column)).Bind(2, from).Bind(3, int64_t{-1}).Step();
      }
      Statement enter(*this, kBucketAddSql);
      enter.Bind(1, std::string_view(Stats::Definitions()[i].column)).Bind(2, to).Bind(3, int64_t{1}).Step();
    }
    {
      Statement upsert(*this, UpsertTotalsSql());
      upsert.Bind(1, userId).Bind(2, totals.records);
      for (std::size_t i = 0; i < Stats::kCount; ++i) {
        upsert.BindStat(static_cast<int>(3 + i), i, totals.value[i]);
        upsert.BindStat(static_cast<int>(3 + Stats::kCount + i), i, totals.best[i]);
      }
      upsert.Step();
    }
    if (!known) {
      // Counted in the same transaction as the player's first totals row, so the number matches
      // the rows without a COUNT over the table.
      Statement bump(*this, "UPDATE meta SET value = value + 1 WHERE key = 'ranked_players'");
      bump.Step();
    }
    tx.Commit();
  }
  return totals;
}

LeaderboardStatistics::Standing ServerDatabase::Rank(const LeaderboardStatistics::Totals& totals) {
  LeaderboardStatistics::Standing standing;
  // One read transaction gives all the queries the same snapshot; otherwise a player changing
  // buckets in between could be counted twice or not at all.
  Transaction tx([this](const char* s) { Exec(s); }, false);
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    const double value = totals.value[i];
    Statement above(*this, kAboveBucketSql);
    above.Bind(1, std::string_view(Stats::Definitions()[i].column)).Bind(2, Bucket(value)).Step();
    Statement inside(*this, InBucketSql(i));
    inside.BindStat(1, i, value).Bind(2, BucketEnd(value)).Step();
    // With 40 players in higher buckets and 2 above the value inside its own bucket, the place is
    // 1 + 40 + 2 = 43.
    standing.playerPlace[i] = static_cast<double>(1 + above.Int(0) + inside.Int(0));
  }
  {
    Statement ranked(*this, "SELECT value FROM meta WHERE key = 'ranked_players'");
    if (ranked.Step()) {
      standing.rankedPlayers = ranked.Int(0);
    }
  }
  tx.Commit();
  return standing;
}

// Adds many new players in one transaction, with totals stored as fill delivers them. Any failure,
// including an exception from fill, undoes the whole import and brings the dropped indexes back.
void ServerDatabase::ImportPlayers(
    int64_t count, const std::function<void(int64_t, std::string&, LeaderboardStatistics::Totals&)>& fill,
    int64_t now) {
  const auto turn = WriteTurn();
  Transaction tx([this](const char* s) { Exec(s); }, true);
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    // Building the indexes once at the end is cheaper than updating 39 of them for each inserted
    // row.
    const std::string sql = "DROP INDEX IF EXISTS rank_" + std::string(Stats::Definitions()[i].column);
    Exec(sql.c_str());
  }
  int64_t added = 0;
  std::string device;
  // Collects the counts in memory, keyed by statistic and bucket, so each bucket is written once
  // instead of once per player.
  std::map<std::pair<std::size_t, int64_t>, int64_t> buckets;
  for (int64_t n = 0; n < count; ++n) {
    LeaderboardStatistics::Totals totals;
    // The string is reused between players, so the previous name must be cleared before fill sees
    // it.
    device.clear();
    fill(n, device, totals);
    int64_t userId = 0;
    {
      // There is no conflict clause here: a device that already exists violates UNIQUE and aborts
      // the import.
      Statement insert(*this, "INSERT INTO users(device, created) VALUES(?1, ?2) RETURNING id");
      insert.Bind(1, device).Bind(2, now);
      if (!insert.Step()) {
        throw DatabaseError("import: no id for a new user", false);
      }
      userId = insert.Int(0);
    }
    Statement upsert(*this, UpsertTotalsSql());
    upsert.Bind(1, userId).Bind(2, totals.records);
    for (std::size_t i = 0; i < Stats::kCount; ++i) {
      upsert.BindStat(static_cast<int>(3 + i), i, totals.value[i]);
      upsert.BindStat(static_cast<int>(3 + Stats::kCount + i), i, totals.best[i]);
    }
    upsert.Step();
    for (std::size_t i = 0; i < Stats::kCount; ++i) buckets[{i, Bucket(totals.value[i])}] += 1;
    ++added;
  }
  for (const auto& [key, players] : buckets) {
    Statement add(*this, kBucketAddSql);
    // Adds to counts already stored, so importing into a database that has players keeps their
    // share.
    add.Bind(1, std::string_view(Stats::Definitions()[key.first].column)).Bind(2, key.second).Bind(3, players).Step();
  }
  {
    Statement bump(*this, "UPDATE meta SET value = value + ?1 WHERE key = 'ranked_players'");
    bump.Bind(1, added).Step();
  }
  // Runs before the commit, so other connections do not see the table without its rank indexes.
  CreateRankIndexes();
  tx.Commit();
}

}  // namespace vexa::server
