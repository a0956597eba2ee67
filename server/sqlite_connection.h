// One SQLite connection with its cache of prepared statements: the writer and each reading
// thread of SqliteStorage own one. Faults come out as DatabaseError, busy when the file was
// locked for longer than the busy time-out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vexa::server {

class SqliteConnection {
 public:
  enum class Role { Writer, Reader };
  // Opens (or, for the writer, creates) the file in WAL mode. Throws DatabaseError.
  SqliteConnection(const std::filesystem::path& file, Role role);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void Exec(const char* sql);
  void Exec(const std::string& sql) { Exec(sql.c_str()); }
  // Rows changed by the last statement.
  int64_t Changes() const;
  void SetBusyTimeout(int milliseconds);
  sqlite3* handle() const { return db_; }
  [[noreturn]] void Fail(const std::string& what, int code) const;

  // A prepared statement from the cache, reset and unbound again when it goes out of scope so
  // the next user finds it clean.
  class Statement {
   public:
    Statement(SqliteConnection& db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindBlob(int index, std::string_view bytes);
    Statement& BindNull(int index);
    // Binds a statistic the way its column stores it: seconds as a float, everything else whole.
    Statement& BindStat(int index, std::size_t stat, double value);

    // True while there is a row; false once done.
    bool Step();
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

   private:
    void Check(int rc);
    SqliteConnection& db_;
    sqlite3_stmt* stmt_;
  };

 private:
  sqlite3_stmt* Prepare(const std::string& sql);

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace vexa::server
