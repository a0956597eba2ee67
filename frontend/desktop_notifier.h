// Posts a notification on the desktop through the session's notification daemon. Where the session
// has no message bus (a console, a container, CI) nothing is attempted and Post answers false, so the
// caller can write the notification to the log instead; the game never waits on a daemon that is
// not there.
#pragma once

#include <string>

namespace vexa::frontend {

class DesktopNotifier {
 public:
  DesktopNotifier();
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  bool Available() const { return initialised_; }
  bool Post(const std::string& title, const std::string& text);

 private:
  bool initialised_ = false;
};

}  // namespace vexa::frontend
