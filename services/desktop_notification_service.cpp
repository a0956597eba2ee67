/*
 * Keeps pending notifications in a map under the number handed out for each. Every Update removes
 * those whose time has come and posts them only in the background. A channel has to be registered
 * before anything can be sent on it.
 */
#include "services/desktop_notification_service.h"

#include "host/log.h"

namespace vexa {

bool DesktopNotificationService::HasChannel(std::string_view channelId) const {
  return channels_.find(channelId) != channels_.end();
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) { channels_[channel.id] = channel; }

int DesktopNotificationService::SendNotification(const LocalNotification& notification, std::string_view channelId) {
  if (!HasChannel(channelId)) {
    host::LogWarning("Notification \"" + notification.title + "\" on an unknown channel: not scheduled");
    // Zero means nothing was scheduled; real identifiers count up from 1.
    return 0;
  }
  const int id = nextId_++;
  scheduled_[id] = notification;
  return id;
}

void DesktopNotificationService::CancelNotification(int id) { scheduled_.erase(id); }

void DesktopNotificationService::CancelAllNotifications() { scheduled_.clear(); }

void DesktopNotificationService::Update(int64_t nowUnix, bool inBackground) {
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    // A fire time equal to the current second is already due.
    if (it->second.fireTimeUnix > nowUnix) {
      ++it;
      continue;
    }
    // Copied because the erase below destroys the entry, while its title and text are still
    // needed.
    const LocalNotification n = it->second;
    it = scheduled_.erase(it);
    if (!inBackground) continue;
    posted_.push_back(n.title);
    if (!poster_ || !poster_(n.title, n.text)) host::LogInfo("Notification: " + n.title + " - " + n.text);
  }
}

}  // namespace vexa
