// Keeps one game per data folder: an exclusive lock on "vexa.lock" in the folder, held for the
// life of the object and released by the kernel when the process ends, however it ends. A second
// game on the same folder is told the game is already running before it touches the profile.
#pragma once

#include <filesystem>
#include <string>

namespace vexa::app {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "vexa.lock";

  // Creates the folder if needed and tries to lock it; see locked() and error().
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool locked() const { return fd_ >= 0; }
  // Why the lock was not taken: another game holds it, or the folder cannot be used.
  const std::string& error() const { return error_; }
  bool heldElsewhere() const { return heldElsewhere_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
  std::string error_;
};

}  // namespace vexa::app
