// The local reminders the game schedules while it is in the background: courage full, the first courage
// back, and the two daily bonus reminders. Delays are whole seconds from the moment of scheduling.
// Scheduling and cancelling never report errors to the game; cancelling what is not scheduled does nothing.
#pragma once

namespace vexa {

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  // Courage is at its cap after `seconds` ("Courage is at max!").
  virtual void SendCourageNotification(int seconds) = 0;
  // The first unit of an empty courage is back after `seconds` ("Courage is restored").
  virtual void SendFirstCourageNotification(int seconds) = 0;
  // Cancels both courage reminders (the game is open again, or they are about to be scheduled anew).
  virtual void RemoveCourageNotifications() = 0;
  // Replaces the two daily bonus reminders: after `dailySeconds` and after five times that.
  virtual void SendBonusNotifications(int dailySeconds) = 0;
  // Once a frame, from the manager that holds the service.
  virtual void Update() {}
};

}  // namespace vexa
