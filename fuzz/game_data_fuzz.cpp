// Feeds arbitrary text as one of the shipped game-data documents (the input's first line names it
// by resource path, "GameData/GameData" or a table such as "GameData/UpgradeParameters/x"; the
// others are read as they ship) and loads the whole store: a damaged document must stop the load with a DataError naming it, never crash or
// leave the store half built. A store that loads must write its catalogues back out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/data_error.h"
#include "config/game_data_store.h"

namespace {

// Every shipped document under data/GameData by resource path ("GameData/UpgradeParameters/x").
const std::map<std::string, std::string>& Shipped() {
  static const std::map<std::string, std::string> documents = [] {
    std::map<std::string, std::string> out;
    const std::filesystem::path root = "data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "GameData")) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      auto path = std::filesystem::relative(entry.path(), root);
      path.replace_extension();
      out.emplace(path.generic_string(), text.str());
    }
    if (out.empty()) std::abort();  // run from the repository's root
    return out;
  }();
  return documents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  if (nl == std::string_view::npos) return 0;
  const std::string chosen(input.substr(0, nl));
  const std::string text(input.substr(nl + 1));
  const auto& shipped = Shipped();
  const vexa::TextLoader texts = [&](std::string_view path) -> std::optional<std::string> {
    if (path == chosen) return text;
    auto it = shipped.find(std::string(path));
    if (it == shipped.end()) return std::nullopt;
    return it->second;
  };
  vexa::GameDataStore store;
  try {
    store.Load(texts);
  } catch (const vexa::DataError&) {
    if (store.isLoaded()) std::abort();  // a failed load leaves the store as it was
    return 0;
  }
  (void)store.Serialize().dump();
  return 0;
}
