#include "server/sqlite_connection.h"

#include <sqlite3.h>

#include "server/sqlite_log_buffer.h"

namespace vexa::server {

namespace {
bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file, Role role) {
  const int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READWRITE | (role == Role::Writer ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, SqliteLogBuffer::VfsName());
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("database " + file.string() + ": " + message, false);
  }
  sqlite3_busy_timeout(db_, 5000);
  try {
    Exec("PRAGMA journal_mode = WAL");
    // In WAL mode a commit is in the log, and so in the system's hands, before it returns: a
    // killed process loses nothing it acknowledged. (Only the machine itself failing could lose
    // the last commits since a checkpoint; the file stays whole either way. Syncing the log at
    // every commit as well cost a third of the throughput on a busy disk.)
    Exec("PRAGMA synchronous = NORMAL");
    Exec("PRAGMA foreign_keys = ON");
    // The rank indexes of a large player base do not fit the 2 MiB default page cache.
    Exec(role == Role::Writer ? "PRAGMA cache_size = -262144" : "PRAGMA cache_size = -32768");
    // Each post runs under a savepoint, whose copies of the pages it changes would otherwise go to
    // a temporary file once past 64 KiB: two system calls a page, as many as the log itself takes.
    Exec("PRAGMA temp_store = MEMORY");
    // A log that was reset is cut back to this size rather than left at its largest.
    Exec("PRAGMA journal_size_limit = 67108864");
    if (role == Role::Reader) Exec("PRAGMA query_only = ON");
  } catch (const DatabaseError& e) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("database " + file.string() + ": " + e.what(), e.busy());
  }
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteConnection::Fail(const std::string& what, int code) const {
  throw DatabaseError(what + ": " + sqlite3_errmsg(db_), IsBusy(code));
}

void SqliteConnection::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw DatabaseError(text, IsBusy(rc));
  }
}

int64_t SqliteConnection::Changes() const { return sqlite3_changes64(db_); }

void SqliteConnection::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

sqlite3_stmt* SqliteConnection::Prepare(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &stmt, nullptr);
  if (rc != SQLITE_OK) Fail("prepare failed", rc);
  statements_.emplace(sql, stmt);
  return stmt;
}

SqliteConnection::Statement::Statement(SqliteConnection& db, const std::string& sql) : db_(db), stmt_(db.Prepare(sql)) {}

SqliteConnection::Statement::~Statement() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void SqliteConnection::Statement::Check(int rc) {
  if (rc != SQLITE_OK) db_.Fail("bind failed", rc);
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index, int64_t value) {
  Check(sqlite3_bind_int64(stmt_, index, value));
  return *this;
}
SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index, double value) {
  Check(sqlite3_bind_double(stmt_, index, value));
  return *this;
}
SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index, std::string_view text) {
  Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  return *this;
}
SqliteConnection::Statement& SqliteConnection::Statement::BindBlob(int index, std::string_view bytes) {
  Check(sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
  return *this;
}
SqliteConnection::Statement& SqliteConnection::Statement::BindNull(int index) {
  Check(sqlite3_bind_null(stmt_, index));
  return *this;
}
SqliteConnection::Statement& SqliteConnection::Statement::BindStat(int index, std::size_t stat, double value) {
  if (LeaderboardStatistics::Definitions()[stat].fractional) return Bind(index, value);
  return Bind(index, static_cast<int64_t>(value));
}

bool SqliteConnection::Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.Fail("query failed", rc);
}

int64_t SqliteConnection::Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteConnection::Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }
bool SqliteConnection::Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::string SqliteConnection::Statement::Text(int column) const {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

}  // namespace vexa::server
