// Test support: the small game-data fixture under tests/fixtures/config, read through an in-memory
// overlay so a test can replace or remove any document, and a store loaded from it with a
// FixedProfileSource attached.
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "config/fixed_profile_source.h"
#include "config/game_data_store.h"

namespace vexa::testing {

inline std::string FixtureRoot() { return std::string(VEXA_FIXTURES_DIR) + "/config"; }

inline std::optional<std::string> ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Resource path -> text: overrides first (nullopt = the document is absent), then root/path.json.
class OverlayTexts {
 public:
  explicit OverlayTexts(std::string root = FixtureRoot()) : root_(std::move(root)) {}

  void Set(const std::string& path, std::optional<std::string> text) { overrides_[path] = std::move(text); }
  void Remove(const std::string& path) { overrides_[path] = std::nullopt; }

  std::optional<std::string> operator()(std::string_view path) const {
    auto it = overrides_.find(std::string(path));
    if (it != overrides_.end()) return it->second;
    return ReadText(root_ + "/" + std::string(path) + ".json");
  }

  // The fixture game-data document, changed by `edit`, as the document to load.
  void EditGameData(const std::function<void(nlohmann::ordered_json&)>& edit) {
    auto doc = nlohmann::ordered_json::parse(*ReadText(root_ + "/GameData/GameData.json"));
    edit(doc);
    Set("GameData/GameData", doc.dump(1));
  }

  TextLoader loader() const {
    return [this](std::string_view path) { return (*this)(path); };
  }

 private:
  std::string root_;
  std::map<std::string, std::optional<std::string>> overrides_;
};

struct LoadedFixture {
  OverlayTexts texts;
  FixedProfileSource profile;
  std::unique_ptr<GameDataStore> store = std::make_unique<GameDataStore>();

  void Load() {
    store->Load(texts.loader());
    store->SetProfileSource(&profile);
  }
};

}  // namespace vexa::testing
