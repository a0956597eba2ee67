// A packaging fault in a shipped document: names the document, the record path inside it and the key,
// e.g. `GameData/GameData: GameData.EnemiesData.StrongWalker: key "HP" is missing`.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vexa {

class DataError : public std::runtime_error {
 public:
  // Any of path and key may be empty; the message leaves that part out.
  DataError(std::string document, std::string path, std::string key, std::string_view problem);

  const std::string& document() const { return document_; }
  const std::string& path() const { return path_; }
  const std::string& key() const { return key_; }

 private:
  std::string document_;
  std::string path_;
  std::string key_;
};

}  // namespace vexa
