// Keeps the profile file in a folder so that no crash can cost the last good save: a save is written
// to a temporary file, flushed to disk and renamed over "profile.vexa", the previous good file staying
// as "profile.vexa.bak"; a load that fails falls back to the backup, and a file that cannot be read is
// moved aside, never overwritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "profile/profile.h"
#include "profile/profile_validator.h"

namespace vexa {

class ProfileStore {
 public:
  static constexpr std::string_view kFileName = "profile.vexa";

  enum class LoadStatus {
    Loaded,            // the profile file was good
    LoadedFromBackup,  // the profile file was missing or bad; the backup (or an interrupted save, which is
                       // then put in place as the profile file) was good
    NoProfile,         // neither file exists: a first start
    Unreadable,        // every file present was bad and has been moved aside: start a new profile
  };

  struct LoadResult {
    LoadStatus status = LoadStatus::NoProfile;
    std::optional<Profile> profile;
    std::string message;  // what happened, for the log and the caller (empty on a plain load)
    std::vector<std::string> repairs;
  };

  // Where a save can stop as if the process died there; tests use it to prove what survives.
  enum class CrashPoint { None, DuringTempWrite, AfterTempWritten, AfterBackupRotated };

  explicit ProfileStore(std::filesystem::path folder);

  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path backupFile() const;
  std::filesystem::path tempFile() const;

  bool Save(const Profile& profile, std::string* error = nullptr);
  LoadResult Load(const ProfileLimits& limits);

  void SetCrashPointForTests(CrashPoint point) { crashPoint_ = point; }

  // Writes bytes to `path` through a temporary file in the same folder: write, fsync, rename, fsync
  // the folder. Either the old or the new content is there afterwards, never a mix.
  static bool WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error);
  // The profile in a file, checked; throws nrbf::FormatError (or reports a read failure the same way).
  static Profile ReadProfileFile(const std::filesystem::path& path);

 private:
  std::optional<Profile> TryRead(const std::filesystem::path& path, const ProfileLimits& limits, std::string& why,
                                 std::vector<std::string>& repairs) const;
  std::filesystem::path MoveAside(const std::filesystem::path& path) const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  bool fileKnownGood_ = false;  // the file on disk was written or read back by this store
  CrashPoint crashPoint_ = CrashPoint::None;
};

}  // namespace vexa
