// The phone build's data folder: a folder of Emscripten's in-memory file system kept in the
// browser's persistent storage (IndexedDB). The game writes it with the same crash-safe rules as on
// disk (a temporary file renamed over the old one, the backup beside it); this class loads the
// folder before the game starts and copies it back after every change and when the page hides.
// One copy runs at a time and writes all its changes in one IndexedDB transaction, so a closed
// tab keeps either the earlier folder or the new one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace vexa::frontend {

class WebStorage {
 public:
  explicit WebStorage(std::string folder) : folder_(std::move(folder)) {}

  // Mounts the folder and loads it from IndexedDB; `ready` runs (from the browser's event loop)
  // once the folder holds what the last session left, or is empty on a first start.
  static void Mount(const std::string& folder, std::function<void(bool loaded)> ready);

  // Copies the folder to IndexedDB when a file in it changed since the last copy (cheap to call
  // every frame: it only lists a handful of files in memory).
  void SaveIfChanged();
  // Copies now, whatever changed (the page is hiding).
  void Save();
  int savesStarted() const { return saves_; }

 private:
  bool Changed();

  std::string folder_;
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> seen_;  // file: modified, size
  int saves_ = 0;
};

}  // namespace vexa::frontend
