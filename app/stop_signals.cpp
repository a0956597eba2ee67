#include "app/stop_signals.h"

#include <ctime>

namespace vexa::app {

StopSignals::StopSignals() {
  sigemptyset(&set_);
  sigaddset(&set_, SIGINT);
  sigaddset(&set_, SIGTERM);
  // Held back instead of handled: no handler runs in the middle of a frame, and the game asks the
  // kernel at a moment of its choosing. Threads started from here on inherit the mask.
  pthread_sigmask(SIG_BLOCK, &set_, &previous_);
}

StopSignals::~StopSignals() {
  // A signal that arrived after the last poll was answered by the shutdown already under way.
  const timespec none{0, 0};
  while (sigtimedwait(&set_, nullptr, &none) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool StopSignals::Requested() {
  if (signal_ != 0) return true;
  const timespec none{0, 0};
  const int got = sigtimedwait(&set_, nullptr, &none);
  if (got > 0) signal_ = got;
  return signal_ != 0;
}

}  // namespace vexa::app
