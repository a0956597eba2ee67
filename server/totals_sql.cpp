/*
 * Builds the SQL text for the totals table by looping over the statistics definitions, so a
 * statistic added there appears in each statement. The statements share one order: all value
 * columns in definition order, then all best columns. Code that binds parameters or reads result
 * columns by position depends on that order.
 */
#include "server/totals_sql.h"

#include "server/leaderboard_statistics.h"

namespace vexa::server {

namespace {
using Stats = LeaderboardStatistics;
}

std::string TotalsSql::Parameter(Dialect d, std::size_t n) {
  std::string text = d == Dialect::Sqlite ? "?" : "$";
  text += std::to_string(n);
  return text;
}

std::string TotalsSql::ValueColumn(std::size_t i) { return std::string("v_") + Stats::Definitions()[i].column; }
std::string TotalsSql::BestColumn(std::size_t i) { return std::string("b_") + Stats::Definitions()[i].column; }

std::string TotalsSql::CreateTable(Dialect d) {
  const bool lite = d == Dialect::Sqlite;
  std::string sql = std::string("CREATE TABLE IF NOT EXISTS totals(user_id ") +
                    (lite ? "INTEGER PRIMARY KEY" : "BIGINT PRIMARY KEY") +
                    " REFERENCES users(id), records BIGINT NOT NULL";
  // The first pass adds the value columns, the second the best columns. The default of 0 lets a
  // row be inserted without naming them.
  for (const bool best : {false, true}) {
    for (std::size_t i = 0; i < Stats::kCount; ++i) {
      const char* type = Stats::Definitions()[i].fractional ? (lite ? " REAL" : " DOUBLE PRECISION")
                                                            : (lite ? " INTEGER" : " BIGINT");
      sql += ", " + (best ? BestColumn(i) : ValueColumn(i)) + type + " NOT NULL DEFAULT 0";
    }
  }
  return sql + ")";
}

std::string TotalsSql::CreateRankIndex(std::size_t i) {
  return "CREATE INDEX IF NOT EXISTS rank_" + std::string(Stats::Definitions()[i].column) + " ON totals(" +
         ValueColumn(i) + ")";
}

// The name must be formed exactly as in CreateRankIndex, or IF EXISTS would silently drop nothing.
std::string TotalsSql::DropRankIndex(std::size_t i) {
  return "DROP INDEX IF EXISTS rank_" + std::string(Stats::Definitions()[i].column);
}

// Result column 0 is records, value i is at 1 + i and best i at 1 + kCount + i.
std::string TotalsSql::Select(Dialect d) {
  std::string sql = "SELECT records";
  for (std::size_t i = 0; i < Stats::kCount; ++i) sql += ", " + ValueColumn(i);
  for (std::size_t i = 0; i < Stats::kCount; ++i) sql += ", " + BestColumn(i);
  return sql + " FROM totals WHERE user_id = " + Parameter(d, 1);
}

// An existing row is overwritten with the given numbers, not added to, so the caller must pass the
// finished totals.
std::string TotalsSql::Upsert(Dialect d) {
  std::string columns = "user_id, records";
  std::string values = Parameter(d, 1) + ", " + Parameter(d, 2);
  std::string assignments = "records = excluded.records";
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    columns += ", " + ValueColumn(i);
    values += ", " + Parameter(d, 3 + i);
    assignments += ", " + ValueColumn(i) + " = excluded." + ValueColumn(i);
  }
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    columns += ", " + BestColumn(i);
    // With a kCount of 3, the values would take parameters 3 to 5 and the best results 6 to 8.
    values += ", " + Parameter(d, 3 + Stats::kCount + i);
    assignments += ", " + BestColumn(i) + " = excluded." + BestColumn(i);
  }
  return "INSERT INTO totals(" + columns + ") VALUES(" + values + ") ON CONFLICT(user_id) DO UPDATE SET " +
         assignments;
}

// Both bounds are exclusive, so players exactly on a bound are not counted. Statistic 0 uses
// parameters 1 and 2, statistic 1 uses 3 and 4.
std::string TotalsSql::CountInsideBuckets(Dialect d) {
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    if (i > 0) sql += ", ";
    sql += "(SELECT COUNT(*) FROM totals WHERE " + ValueColumn(i) + " > " + Parameter(d, 2 * i + 1) + " AND " +
           ValueColumn(i) + " < " + Parameter(d, 2 * i + 2) + ")";
  }
  return sql;
}

}  // namespace vexa::server
