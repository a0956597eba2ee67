/*
 * Builds the error text from the document, path, key and problem, and keeps the first three for
 * separate reading.
 */
#include "config/data_error.h"

namespace vexa {

namespace {

std::string Compose(const std::string& document, const std::string& path, const std::string& key,
                    std::string_view problem) {
  std::string msg = document;
  if (!path.empty()) msg += ": " + path;
  msg += ": ";
  if (!key.empty()) msg += "key \"" + key + "\" ";
  msg += problem;
  return msg;
}

}  // namespace

// The base class is initialised first, so Compose reads the three strings before they are moved
// into the members.
DataError::DataError(std::string document, std::string path, std::string key, std::string_view problem)
    : std::runtime_error(Compose(document, path, key, problem)),
      document_(std::move(document)),
      path_(std::move(path)),
      key_(std::move(key)) {}

}  // namespace vexa
