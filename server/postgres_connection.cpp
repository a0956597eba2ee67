/*
 * Wraps one libpq connection so that results free themselves and faults become exceptions. Run
 * prepares a statement on first use and executes it by name afterwards; Exec sends plain SQL and
 * Copy streams rows. Run and Exec pass their results through Check, which hands a good one to a
 * Result and a bad one to Fail, and Fail frees it and throws. A Transaction issues its BEGIN,
 * COMMIT and ROLLBACK through Exec on the same connection, so work done between them belongs to
 * it.
 */
#include "server/postgres_connection.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace vexa::server {

namespace {

// What a retry can cure: class 40 (serialization failure, deadlock), lock and statement
// time-outs, the server shutting down or refusing connections for now, and broken connections.
bool RetryWorthy(const char* state) {
  // There is no SQLSTATE when the fault didn't come from the server, as with a lost connection;
  // Fail tests for that case separately.
  if (!state) return false;
  const std::string s = state;
  return s.rfind("40", 0) == 0 || s == "55P03" || s == "57014" || s.rfind("57P", 0) == 0 || s.rfind("08", 0) == 0 ||
         s == "53300";
}

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& conninfo) {
  conn_ = PQconnectdb(conninfo.c_str());
  // Even a failed attempt usually leaves a connection object, which holds the message and must be
  // finished. That happens here because the destructor doesn't run when a constructor throws.
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    const std::string why = conn_ ? Trimmed(PQerrorMessage(conn_)) : "out of memory";
    PQfinish(conn_);
    conn_ = nullptr;
    throw DatabaseError("database postgresql: " + why, true);
  }
  // Every statement is prepared once and planned once: the rank and totals statements are the
  // same shape for every player. A lock held too long ends in a busy answer, not a pile-up.
  Exec("SET plan_cache_mode = force_generic_plan; SET lock_timeout = '5s'; SET statement_timeout = '30s';"
       "SET application_name = 'vexa-server'; SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

bool PostgresConnection::healthy() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

PostgresConnection::Result::~Result() { PQclear(r_); }
int PostgresConnection::Result::rows() const { return PQntuples(r_); }
bool PostgresConnection::Result::IsNull(int row, int column) const { return PQgetisnull(r_, row, column) != 0; }
// libpq gives an empty string for SQL NULL, so Text returns "" and Int and Real return 0; a caller
// that must tell them apart asks IsNull first.
std::string PostgresConnection::Result::Text(int row, int column) const {
  return std::string(PQgetvalue(r_, row, column), static_cast<std::size_t>(PQgetlength(r_, row, column)));
}
int64_t PostgresConnection::Result::Int(int row, int column) const {
  return std::strtoll(PQgetvalue(r_, row, column), nullptr, 10);
}
double PostgresConnection::Result::Real(int row, int column) const {
  return std::strtod(PQgetvalue(r_, row, column), nullptr);
}
int64_t PostgresConnection::Result::Changed() const { return std::strtoll(PQcmdTuples(r_), nullptr, 10); }

PostgresConnection::Param PostgresConnection::Of(double v) {
  char buffer[40];
  // Seventeen significant digits are enough for a double to read back as exactly the same value.
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return {std::string(buffer), false};
}

PostgresConnection::Param PostgresConnection::Stat(std::size_t stat, double value) {
  if (LeaderboardStatistics::Definitions()[stat].fractional) return Of(value);
  // The cast drops the fraction, so 12.7 is sent as 12.
  return Of(static_cast<int64_t>(value));
}

// Takes ownership of r, which may be null. The SQLSTATE and message live inside r, so both are
// used before PQclear.
void PostgresConnection::Fail(const std::string& what, pg_result* r) {
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  const bool broken = PQstatus(conn_) != CONNECTION_OK;
  std::string message = Trimmed(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_));
  if (message.empty()) message = Trimmed(PQerrorMessage(conn_));
  const bool busy = broken || RetryWorthy(state);
  PQclear(r);
  throw DatabaseError(what + ": " + message, busy);
}

PostgresConnection::Result PostgresConnection::Check(pg_result* r, const std::string& what) {
  // A null result means libpq couldn't even build one, so it counts as fatal, and Fail takes the
  // message from the connection.
  const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(what, r);
  return Result(r);
}

PostgresConnection::Result PostgresConnection::Run(const std::string& sql, const std::vector<Param>& params) {
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    // Names run s0, s1 and so on with the size of the map. The entry is added after the prepare
    // has succeeded, so a statement that failed is prepared again next time.
    std::string name = "s";
    name += std::to_string(prepared_.size());
    Check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), "prepare failed");
    it = prepared_.emplace(sql, name).first;
  }
  std::vector<const char*> values(params.size());
  std::vector<int> lengths(params.size()), formats(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    // These pointers borrow from params, which outlives the call; a null pointer is how libpq is
    // told SQL NULL.
    values[i] = params[i].text ? params[i].text->c_str() : nullptr;
    lengths[i] = params[i].text ? static_cast<int>(params[i].text->size()) : 0;
    formats[i] = params[i].binary ? 1 : 0;
  }
  return Check(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()), values.data(),
                              lengths.data(), formats.data(), 0),
               "query failed");
}

void PostgresConnection::Exec(const std::string& sql) { Check(PQexec(conn_, sql.c_str()), "database"); }

void PostgresConnection::Copy(const std::string& sql, const std::string& rows) {
  pg_result* r = PQexec(conn_, sql.c_str());
  if (!r || PQresultStatus(r) != PGRES_COPY_IN) Fail("copy failed", r);
  PQclear(r);
  if (PQputCopyData(conn_, rows.data(), static_cast<int>(rows.size())) != 1 || PQputCopyEnd(conn_, nullptr) != 1) {
    Fail("copy failed", nullptr);
  }
  // The first result says whether the rows were accepted. The rest are read until null because
  // libpq counts the command as running until then.
  Check(PQgetResult(conn_), "copy failed");
  while (pg_result* rest = PQgetResult(conn_)) PQclear(rest);
}

PostgresConnection::Transaction::Transaction(PostgresConnection& c) : c_(c) { c_.Exec("BEGIN"); }

PostgresConnection::Transaction::~Transaction() {
  if (done_ || !c_.healthy()) return;
  // An exception leaving a destructor would end the process, so a failed ROLLBACK is swallowed.
  try {
    c_.Exec("ROLLBACK");
  } catch (...) {
    // The connection is then broken and will be replaced.
  }
}

void PostgresConnection::Transaction::Commit() {
  c_.Exec("COMMIT");
  // Set after COMMIT returns, so if it throws the destructor still tries to roll back.
  done_ = true;
}

}  // namespace vexa::server
