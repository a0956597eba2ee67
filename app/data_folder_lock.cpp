/*
 * Takes a non-blocking flock on a file in the data folder and keeps the descriptor open as the
 * proof of ownership. The lock file is never deleted, so its mere presence says nothing about a
 * running game.
 */
#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vexa::app {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error_ = "cannot create the data folder " + folder.string() + ": " + ec.message();
    return;
  }
  const std::filesystem::path file = folder / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close() may overwrite errno, so the reason is saved first.
    const int why = errno;
    ::close(fd);
    heldElsewhere_ = why == EWOULDBLOCK;
    error_ = heldElsewhere_ ? "the game is already running on the data folder " + folder.string()
                            : "cannot lock " + file.string() + ": " + std::strerror(why);
    return;
  }
  // Set only on success, so locked() and the destructor's close, which releases the lock, depend
  // on this one field.
  fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vexa::app
