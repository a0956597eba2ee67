// A notification service that keeps its scheduled reminders in memory: each has a kind, a delay and
// the identifier the service handed out. Tests read it to see what the game scheduled; a headless run
// can use it where there is no device service.
#pragma once

#include <string_view>
#include <vector>

#include "services/notification_service.h"

namespace vexa {

class InMemoryNotificationService : public NotificationService {
 public:
  enum class Kind { CourageFull, FirstCourage, DailyBonus, FifthDayBonus };

  struct Reminder {
    Kind kind;
    int seconds;
    int id;
    bool operator==(const Reminder&) const = default;
  };

  void SendCourageNotification(int seconds) override;
  void SendFirstCourageNotification(int seconds) override;
  void RemoveCourageNotifications() override;
  void SendBonusNotifications(int dailySeconds) override;

  // The reminders scheduled and not cancelled, in scheduling order.
  const std::vector<Reminder>& scheduled() const { return scheduled_; }
  const Reminder* Find(Kind kind) const;

 private:
  int Schedule(Kind kind, int seconds);
  void Cancel(int id);

  std::vector<Reminder> scheduled_;
  int nextId_ = 1;
  // The identifiers last handed out per reminder, as a device service's caller keeps them.
  int fullCourageId_ = 0, firstCourageId_ = 0, bonus1Id_ = 0, bonus5Id_ = 0;
};

}  // namespace vexa
