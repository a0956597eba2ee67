// One connection to PostgreSQL through libpq, with its statements prepared once and run with
// bound parameters in text form. Faults come out as DatabaseError, busy for what a retry can
// cure: a serialization failure, a deadlock, a lock or statement time-out, a server shutting down
// or a connection that broke (which then stays broken; the owner opens a new one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/storage.h"

struct pg_conn;
struct pg_result;

namespace vexa::server {

class PostgresConnection {
 public:
  // Throws DatabaseError (busy) when the server cannot be reached.
  explicit PostgresConnection(const std::string& conninfo);
  ~PostgresConnection();
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // False once the connection broke: drop it and open another.
  bool healthy() const;

  class Result {
   public:
    explicit Result(pg_result* r) : r_(r) {}
    ~Result();
    Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int rows() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;
    int64_t Int(int row, int column) const;
    double Real(int row, int column) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    int64_t Changed() const;

   private:
    pg_result* r_;
  };

  // A parameter in text form; nothing is SQL NULL. Bytes may hold any value (sent as binary).
  struct Param {
    std::optional<std::string> text;
    bool binary = false;
  };
  static Param Of(std::string_view text) { return {std::string(text), false}; }
  static Param Of(int64_t v) { return {std::to_string(v), false}; }
  static Param Of(double v);
  static Param Bytes(std::string_view bytes) { return {std::string(bytes), true}; }
  static Param Null() { return {}; }
  // A statistic the way its column stores it: seconds as a float, everything else whole.
  static Param Stat(std::size_t stat, double value);

  // Runs one statement, prepared on this connection the first time its text is seen.
  Result Run(const std::string& sql, const std::vector<Param>& params = {});
  // Runs SQL text without parameters (several statements allowed).
  void Exec(const std::string& sql);

  // COPY … FROM STDIN with the given rows of tab-separated text.
  void Copy(const std::string& sql, const std::string& rows);

  // BEGIN on construction; ROLLBACK unless Commit() ran.
  class Transaction {
   public:
    explicit Transaction(PostgresConnection& c);
    ~Transaction();
    void Commit();

   private:
    PostgresConnection& c_;
    bool done_ = false;
  };

 private:
  [[noreturn]] void Fail(const std::string& what, pg_result* r);
  Result Check(pg_result* r, const std::string& what);

  pg_conn* conn_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
};

}  // namespace vexa::server
