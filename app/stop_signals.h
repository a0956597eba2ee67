// Turns Ctrl-C (SIGINT) and SIGTERM into a request for the game's orderly shutdown: while an
// instance lives both signals are held back from the process and polled once per frame, so the
// destroy handlers run and the profile is saved instead of the process dying mid-frame.
#pragma once

#include <signal.h>

namespace vexa::app {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // True once either signal has arrived (it stays true); never blocks.
  bool Requested();
  // The signal that asked, 0 if none did.
  int signal() const { return signal_; }

 private:
  sigset_t set_{};
  sigset_t previous_{};
  int signal_ = 0;
};

}  // namespace vexa::app
