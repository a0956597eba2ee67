// The game's reminders over a device's local notification service: the courage-full and
// courage-restored reminders while the game is in the background, and the two daily-bonus reminders
// after a daily claim, each with its title and text, on the game's channel (registered once). The
// identifiers the service returns are kept in memory only. A delay of zero or less schedules nothing:
// the moment it would announce has already come.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "services/local_notification_service.h"
#include "services/notification_service.h"

namespace vexa {

class NotificationManager : public NotificationService {
 public:
  static constexpr std::string_view ios_first_courage_ID = "vexa_first_courage_notification";
  static constexpr std::string_view ios_courage_ID = "vexa_courage_notification";
  static constexpr std::string_view ios_bonus_1_ID = "vexa_bonus_1_notification";
  static constexpr std::string_view ios_bonus_5_ID = "vexa_bonus_5_notification";
  static constexpr std::string_view android_channelID = "vexa_channel_id";
  static constexpr std::string_view kLargeIcon = "icon_l";
  static constexpr std::string_view kSmallIcon = "icon_sm";

  explicit NotificationManager(std::shared_ptr<LocalNotificationService> service);

  void SendCourageNotification(int seconds) override;
  void SendFirstCourageNotification(int seconds) override;
  void RemoveCourageNotifications() override;
  void SendBonusNotifications(int dailySeconds) override;
  void Update() override;

  void CreateNotificationChannel();
  // Posts after `seconds`; answers the service's identifier, or 0 when nothing was scheduled.
  int SendNotification(std::string_view title, std::string_view message, int64_t seconds, std::string_view iosID);
  void RemoveNotificationByID(int androidID, std::string_view iosID);
  void RemoveAllNotifications();

  LocalNotificationService& service() const { return *service_; }

  int android_first_courage_ID = 0;
  int android_full_courage_ID = 0;
  int android_bonus_1_ID = 0;
  int android_bonus_5_ID = 0;

 private:
  std::shared_ptr<LocalNotificationService> service_;
};

}  // namespace vexa
