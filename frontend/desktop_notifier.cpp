#include "frontend/desktop_notifier.h"

#include <libnotify/notify.h>

#include <cstdlib>

namespace vexa::frontend {

DesktopNotifier::DesktopNotifier() {
  // Without a session bus the library would try to start one; there is no daemon to reach anyway.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') return;
  initialised_ = notify_init("VEXA") == TRUE;
}

DesktopNotifier::~DesktopNotifier() {
  if (initialised_) notify_uninit();
}

bool DesktopNotifier::Post(const std::string& title, const std::string& text) {
  if (!initialised_) return false;
  NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), nullptr);
  if (n == nullptr) return false;
  notify_notification_set_urgency(n, NOTIFY_URGENCY_NORMAL);
  GError* error = nullptr;
  const bool shown = notify_notification_show(n, &error) == TRUE;
  if (error != nullptr) g_error_free(error);
  g_object_unref(G_OBJECT(n));
  return shown;
}

}  // namespace vexa::frontend
