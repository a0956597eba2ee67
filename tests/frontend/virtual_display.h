// A virtual X server for the window tests: Xvfb on a display number it chooses, stopped with the
// test. It reports why when it cannot start, so the test can skip with that reason; on a machine
// that has Xvfb it starts.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace vexa::frontend {

class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
      why_ = "Xvfb is not installed";
      return;
    }
    // The server picks a free display number itself and writes it to the pipe only once it is
    // ready for clients, so tests started together never race for a number or connect early.
    int ready[2];
    if (pipe(ready) != 0) {
      why_ = "no pipe for Xvfb";
      return;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
      close(ready[0]);
      close(ready[1]);
      why_ = "Xvfb could not be started";
      return;
    }
    if (pid == 0) {
      // The server goes with the test, however the test ends (a crash or a time-out included).
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      close(ready[0]);
      if (ready[1] != 3) {
        dup2(ready[1], 3);
        close(ready[1]);
      }
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      // -noreset: an X server otherwise resets when its last client leaves and refuses connections
      // meanwhile, so a test that checks the display and then opens the window could find none.
      const char* argv[] = {"Xvfb",  "-displayfd", "3",   "-noreset", "-screen",
                            "0",     "900x1400x24", "-nolisten", "tcp",      nullptr};
      execv("/usr/bin/Xvfb", const_cast<char**>(argv));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    // Generous: a loaded machine may take seconds to start the server and compile its keymap.
    for (;;) {
      const int events = poll(&p, 1, 20000);
      if (events < 0 && errno == EINTR) continue;  // a signal is not the server failing
      if (events <= 0) break;
      char buffer[16];
      const ssize_t n = read(ready[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<std::size_t>(n));
      if (number.find('\n') != std::string::npos) break;
    }
    close(ready[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      why_ = "Xvfb could not start";
      return;
    }
    pid_ = pid;
    display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool up() const { return pid_ > 0; }
  const std::string& display() const { return display_; }
  const std::string& why() const { return why_; }

 private:
  pid_t pid_ = -1;
  std::string display_, why_;
};

}  // namespace vexa::frontend
