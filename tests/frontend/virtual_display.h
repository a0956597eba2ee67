// A virtual X server for the window tests: Xvfb on a free display number, stopped with the test.
// It reports why when it cannot start (not installed, or no number free), so the test can skip
// with that reason; on a machine that has Xvfb it starts.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace vexa::frontend {

class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
      why_ = "Xvfb is not installed";
      return;
    }
    for (int n = 90 + getpid() % 50; n < 200 && pid_ <= 0; ++n) {
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (std::filesystem::exists(lock)) continue;
      const std::string display = ":" + std::to_string(n);
      const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "900x1400x24", "-nolisten", "tcp", nullptr};
      const pid_t parent = getpid();
      const pid_t pid = fork();
      if (pid < 0) continue;
      if (pid == 0) {
        // The server goes with the test, however the test ends (a crash or a time-out included).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execv("/usr/bin/Xvfb", const_cast<char**>(argv));
        _exit(127);
      }
      // The server is ours and up when the lock names it and its socket takes a connection; one
      // that dies at once lost its number to another server started at the same moment.
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (LockNames(lock, pid) && Accepts(socket)) {
          pid_ = pid;
          display_ = display;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    why_ = "Xvfb could not start";
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool up() const { return pid_ > 0; }

  static bool LockNames(const std::string& lock, pid_t pid) {
    std::ifstream in(lock);
    long owner = 0;
    return static_cast<bool>(in >> owner) && owner == pid;
  }
  static bool Accepts(const std::string& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
  }
  const std::string& display() const { return display_; }
  const std::string& why() const { return why_; }

 private:
  pid_t pid_ = -1;
  std::string display_, why_;
};

}  // namespace vexa::frontend
