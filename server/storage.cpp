/*
 * Picks the storage engine from the text of the database setting and constructs it. Open relies on
 * EngineOf for the decision, so both accept the same forms.
 */
#include "server/storage.h"

#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"

namespace vexa::server {

std::string Storage::EngineOf(const std::string& where) {
  if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0) return "postgresql";
  // The prefix is 7 characters long, so "sqlite:" with no file after it names no engine.
  if (where.rfind("sqlite:", 0) == 0) return where.size() > 7 ? "sqlite" : "";
  // Anything else with a scheme is an engine we do not have; a bare path is a SQLite file.
  const std::size_t colon = where.find("://");
  if (colon != std::string::npos) return "";
  return where.empty() ? "" : "sqlite";
}

std::unique_ptr<Storage> Storage::Open(const std::string& where, StorageOptions options) {
  const std::string engine = EngineOf(where);
  if (engine == "sqlite") {
    const std::string file = where.rfind("sqlite:", 0) == 0 ? where.substr(7) : where;
    return std::make_unique<SqliteStorage>(file, std::move(options));
  }
  if (engine == "postgresql") return std::make_unique<PostgresStorage>(where, std::move(options));
  // Only the part before "://" enters the message, which keeps any credentials in a URL out of it.
  // The false marks the error as not worth a retry.
  throw DatabaseError("database " + where.substr(0, where.find("://")) +
                          ": unknown engine (give sqlite:FILE, a file, or postgresql://…)",
                      false);
}

}  // namespace vexa::server
