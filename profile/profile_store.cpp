/*
 * Saves a profile by flushing its bytes to a temporary file and then renaming files into place, so
 * the new content gets its final name only once it is complete. Save first turns the current file
 * into the backup, or moves it aside if it cannot be read. Load goes the other way: the profile
 * file, then an interrupted save if that file is missing, then the backup. Both share
 * fileKnownGood_, which tells Save whether the file on disk must be read back before it may
 * replace the backup.
 */
#include "profile/profile_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "profile/profile_serializer.h"

namespace vexa {

namespace fs = std::filesystem;

namespace {

// Reads errno when called, so it must run before any cleanup such as close or unlink that may
// overwrite it.
std::string Errno(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// A rename survives a power loss only once the folder holding the entry is flushed too; flushing
// the file alone does not cover its name.
bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Opening truncates whatever is at the path, so callers pass only temporary names. On failure the
// partial file stays: WriteAtomically unlinks it, while Save leaves it for the next save to
// truncate.
bool WriteAndSync(const fs::path& path, std::span<const uint8_t> bytes, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = Errno("cannot create", path);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked. If 4096 of 10000 go out, done becomes 4096 and the
    // next call offers the remaining 5904.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too; otherwise a call that makes no progress would keep the loop
    // running forever.
    if (n <= 0) {
      if (error) *error = Errno("cannot write", path);
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must be on disk before the caller renames the file, or a power loss could leave the
  // final name on an empty or partial file.
  if (::fsync(fd) != 0) {
    if (error) *error = Errno("cannot flush", path);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    if (error) *error = Errno("cannot close", path);
    return false;
  }
  return true;
}

std::vector<uint8_t> ReadCapped(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) throw nrbf::FormatError("cannot read " + path.string() + ": " + ec.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > ProfileSerializer::kMaxBytes) throw nrbf::FormatError(path.string() + " is larger than any profile");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw nrbf::FormatError("cannot open " + path.string());
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) throw nrbf::FormatError("cannot read " + path.string());
  return bytes;
}

}  // namespace

// file_ is built from the folder_ member, not from the moved-from parameter, which relies on
// folder_ being declared first.
ProfileStore::ProfileStore(fs::path folder) : folder_(std::move(folder)), file_(folder_ / kFileName) {}

fs::path ProfileStore::backupFile() const { return fs::path(file_.string() + ".bak"); }
fs::path ProfileStore::tempFile() const { return fs::path(file_.string() + ".tmp"); }

bool ProfileStore::WriteAtomically(const fs::path& path, std::span<const uint8_t> bytes, std::string* error) {
  const fs::path temp(path.string() + ".tmp");
  if (!WriteAndSync(temp, bytes, error)) {
    ::unlink(temp.c_str());  // a half-written temporary file is of no use to anyone
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    if (error) *error = Errno("cannot replace", path);
    ::unlink(temp.c_str());
    return false;
  }
  // A bare file name has an empty parent path, which cannot be opened for the flush; "." names the
  // same folder.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  SyncFolder(folder);
  return true;
}

// Checks the size and the format only; ProfileValidator's rules are applied by TryRead or by the
// caller.
Profile ProfileStore::ReadProfileFile(const fs::path& path) {
  const auto bytes = ReadCapped(path);
  return ProfileSerializer::Deserialize(bytes);
}

bool ProfileStore::Save(const Profile& profile, std::string* error) {
  const auto bytes = ProfileSerializer::Serialize(profile);
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (crashPoint_ == CrashPoint::DuringTempWrite) {
    // The process dies half-way through writing the temporary file.
    WriteAndSync(tempFile(), std::span(bytes).first(bytes.size() / 2), nullptr);
    return false;
  }
  // Until this succeeds neither the profile file nor the backup has been touched, so a full disk
  // costs nothing already saved.
  if (!WriteAndSync(tempFile(), bytes, error)) return false;
  if (crashPoint_ == CrashPoint::AfterTempWritten) return false;

  // The file on disk becomes the backup only when it is known to hold a good profile; a file
  // this store has not vouched for is read back first, so a damaged file never replaces a
  // good backup.
  if (fs::exists(file_, ec)) {
    bool good = fileKnownGood_;
    if (!good) {
      try {
        ReadProfileFile(file_);
        good = true;
      } catch (const std::exception&) {
      }
    }
    if (good) {
      // From here until the next rename no file has the profile's name. The flushed temporary file
      // holds the new save meanwhile, and Load looks for it in exactly that state.
      if (::rename(file_.c_str(), backupFile().c_str()) != 0) {
        if (error) *error = Errno("cannot keep the backup", backupFile());
        return false;
      }
    } else {
      MoveAside(file_);
    }
  }
  if (crashPoint_ == CrashPoint::AfterBackupRotated) return false;
  if (::rename(tempFile().c_str(), file_.c_str()) != 0) {
    if (error) *error = Errno("cannot replace", file_);
    return false;
  }
  SyncFolder(folder_);
  // Lets the next Save rotate this file into the backup without parsing it again.
  fileKnownGood_ = true;
  return true;
}

// Turns a refusal or an exception into nullopt with the reason in why. repairs is assigned only on
// success, so a failed attempt leaves nothing behind for the next candidate.
std::optional<Profile> ProfileStore::TryRead(const fs::path& path, const ProfileLimits& limits, std::string& why,
                                             std::vector<std::string>& repairs) const {
  try {
    Profile profile = ReadProfileFile(path);
    ProfileCheck check = ProfileValidator::Check(profile, limits);
    if (!check.accepted) {
      why = path.filename().string() + ": " + check.error;
      return std::nullopt;
    }
    repairs = std::move(check.repairs);
    return profile;
  } catch (const std::exception& e) {
    why = path.filename().string() + ": " + e.what();
    return std::nullopt;
  }
}

// Renames to path.bad-SECONDS, adding -1, -2 and so on while the name is taken, because rename
// would silently replace an earlier damaged file. Returns an empty path if the rename fails or all
// 1000 names are in use.
fs::path ProfileStore::MoveAside(const fs::path& path) const {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  std::error_code ec;
  for (int n = 0; n < 1000; ++n) {
    std::string name = path.string() + ".bad-" + std::to_string(stamp);
    if (n) {
      name += '-';
      name += std::to_string(n);
    }
    fs::path target(name);
    if (fs::exists(target, ec)) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    break;
  }
  return {};
}

ProfileStore::LoadResult ProfileStore::Load(const ProfileLimits& limits) {
  LoadResult result;
  std::error_code ec;
  const bool hasFile = fs::exists(file_, ec);
  const bool hasBackup = fs::exists(backupFile(), ec);
  // Only a successful read of the file, or a recovered save put in its place, sets this again;
  // after loading the backup it stays false.
  fileKnownGood_ = false;
  if (!hasFile && !hasBackup) {
    result.status = LoadStatus::NoProfile;
    return result;
  }

  std::string fileWhy;
  if (hasFile) {
    if (auto profile = TryRead(file_, limits, fileWhy, result.repairs)) {
      result.status = LoadStatus::Loaded;
      result.profile = std::move(profile);
      fileKnownGood_ = true;
      return result;
    }
  } else {
    // The file is only ever missing next to a backup when a save stopped between keeping the
    // backup and renaming the new file in; that new file was complete and flushed by then.
    std::string tempWhy;
    // Tried only when the profile file is missing. If it proves unreadable, the search goes on to
    // the backup.
    if (fs::exists(tempFile(), ec)) {
      if (auto profile = TryRead(tempFile(), limits, tempWhy, result.repairs)) {
        result.status = LoadStatus::LoadedFromBackup;
        result.profile = std::move(profile);
        // Put in place before anything else is written: the next save starts by truncating the
        // temporary file, and until that write completed the profile would exist nowhere.
        if (::rename(tempFile().c_str(), file_.c_str()) == 0 && SyncFolder(folder_)) {
          fileKnownGood_ = true;
          result.message = std::string(kFileName) + " was missing; the interrupted save was recovered";
        } else {
          result.message = std::string(kFileName) + " was missing; the interrupted save was read but could not be put in place: " +
                           std::strerror(errno);
        }
        return result;
      }
    }
    fileWhy = std::string(kFileName) + " is missing (a save was interrupted)";
  }

  std::string notes = fileWhy;
  if (hasFile) {
    // With the bad file out of the way, the next Save finds nothing to rotate and the backup stays
    // as it is.
    const fs::path aside = MoveAside(file_);
    notes += aside.empty() ? "; it could not be moved aside" : "; moved aside to " + aside.filename().string();
  }
  if (hasBackup) {
    std::string backupWhy;
    if (auto profile = TryRead(backupFile(), limits, backupWhy, result.repairs)) {
      result.status = LoadStatus::LoadedFromBackup;
      result.profile = std::move(profile);
      result.message = notes + "; the backup was loaded";
      return result;
    }
    const fs::path aside = MoveAside(backupFile());
    notes += "; " + backupWhy + (aside.empty() ? "" : "; moved aside to " + aside.filename().string());
  } else {
    notes += "; there is no backup";
  }
  result.status = LoadStatus::Unreadable;
  result.message = notes;
  return result;
}

}  // namespace vexa
