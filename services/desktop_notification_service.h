// The desktop's local notifications: the schedule lives in memory and is dropped at exit, as on a
// phone whose game was closed. A reminder that falls due while the game runs in the background is
// handed to the poster (the desktop's notification daemon); without a poster, or when posting
// fails, it is written to the log. A reminder due while the game is in front is dropped unshown:
// the player is looking at the game.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/local_notification_service.h"

namespace vexa {

class DesktopNotificationService : public LocalNotificationService {
 public:
  // Shows one notification on the desktop; answers false when it could not.
  using Poster = std::function<bool(const std::string& title, const std::string& text)>;

  explicit DesktopNotificationService(Poster poster = {}) : poster_(std::move(poster)) {}

  bool HasChannel(std::string_view channelId) const override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int SendNotification(const LocalNotification& notification, std::string_view channelId) override;
  void CancelNotification(int id) override;
  void CancelAllNotifications() override;
  void Update(int64_t nowUnix, bool inBackground) override;

  // The scheduled notifications by identifier, and the ones posted so far (titles), for tests.
  const std::map<int, LocalNotification>& scheduled() const { return scheduled_; }
  const std::vector<std::string>& posted() const { return posted_; }

 private:
  Poster poster_;
  std::map<std::string, NotificationChannel, std::less<>> channels_;
  std::map<int, LocalNotification> scheduled_;
  std::vector<std::string> posted_;
  int nextId_ = 1;
};

}  // namespace vexa
