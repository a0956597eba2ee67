/*
 * Reads whole files into strings and replaces files through a temporary neighbour. The write path
 * runs in a fixed order: create, write, flush, close, rename, then flush the folder. Failures up
 * to the rename remove the temporary and report through SetError.
 */
#include "host/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vexa::host {

namespace {

// The error code is passed in because cleanup calls such as close and unlink may overwrite errno
// before the message is built.
void SetError(std::string* error, const std::string& what, const std::filesystem::path& path, int err) {
  if (error) *error = what + " " + path.string() + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // A write may accept only part: if 4 of 10 bytes go out, the next round sends the other 6.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  // Only the input stream is checked, since copying an empty file sets the fail bit on the output
  // stream; that case returns an empty string, not nullopt.
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  // Built by appending: GCC 12 at -O3 warns falsely about `"." + std::string`.
  std::string name = ".";
  name += path.filename().string();
  name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // With process id 42 and counter 0, "a/b.txt" gets the temporary "a/.b.txt.tmp-42-0"; sharing
  // the folder keeps the rename within one filesystem.
  std::filesystem::path temp = dir / name;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot create", temp, errno);
    return false;
  }
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, "cannot write", temp, err);
    return false;
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    SetError(error, "cannot close", temp, err);
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    SetError(error, "cannot replace", path, err);
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure here is ignored because the target has already been replaced.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace vexa::host
