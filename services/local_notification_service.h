// A device's local notification service as the game uses it: channels looked up and registered by
// identifier, notifications posted on a channel for a fire time (identified by the integer the
// service returns), cancelled one by one or all together. Cancelling an unknown identifier does
// nothing; nothing here reports errors to the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

struct NotificationChannel {
  enum class Importance { Low, Default, High };
  std::string id;
  std::string name;
  Importance importance = Importance::Default;
  std::string description;
  bool showBadge = false;
};

struct LocalNotification {
  std::string title;
  std::string text;
  int64_t fireTimeUnix = 0;  // UTC seconds
  std::string largeIcon;
  std::string smallIcon;
};

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;

  virtual bool HasChannel(std::string_view channelId) const = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual int SendNotification(const LocalNotification& notification, std::string_view channelId) = 0;
  virtual void CancelNotification(int id) = 0;
  virtual void CancelAllNotifications() = 0;
  // Once a frame: `nowUnix` is the UTC clock, `inBackground` whether the game is paused or unfocused.
  virtual void Update(int64_t /*nowUnix*/, bool /*inBackground*/) {}
};

}  // namespace vexa
