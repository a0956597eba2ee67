// The SQL of the totals table, assembled once from the statistics table for either engine: only
// column names that the statistics table itself defines ever enter SQL text; every value is a
// bound parameter, written ?N for SQLite and $N for PostgreSQL.
#pragma once

#include <cstddef>
#include <string>

namespace vexa::server {

class TotalsSql {
 public:
  enum class Dialect { Sqlite, Postgres };

  static std::string ValueColumn(std::size_t stat);  // "v_" + column
  static std::string BestColumn(std::size_t stat);   // "b_" + column

  // CREATE TABLE IF NOT EXISTS totals(...) and the rank index of each statistic.
  static std::string CreateTable(Dialect d);
  static std::string CreateRankIndex(std::size_t stat);
  static std::string DropRankIndex(std::size_t stat);
  // SELECT records, v_…, b_… for user 1.
  static std::string Select(Dialect d);
  // Parameters: 1 user, 2 records, 3 … 2 + kCount the values, then the best results.
  static std::string Upsert(Dialect d);
  // For each statistic k: the players with a value in (parameter 2k+1, parameter 2k+2), in one row.
  static std::string CountInsideBuckets(Dialect d);

 private:
  static std::string Parameter(Dialect d, std::size_t n);
};

}  // namespace vexa::server
