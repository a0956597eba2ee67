/*
 * Keeps reminders in a vector and remembers the last identifier of each kind, which is how later
 * calls cancel them. Nothing is ever delivered or expires by itself.
 */
#include "services/in_memory_notification_service.h"

#include <algorithm>

namespace vexa {

int InMemoryNotificationService::Schedule(Kind kind, int seconds) {
  int id = nextId_++;
  scheduled_.push_back({kind, seconds, id});
  return id;
}

void InMemoryNotificationService::Cancel(int id) {
  // Identifiers start at 1, so the initial 0 of a reminder never sent matches nothing.
  std::erase_if(scheduled_, [id](const Reminder& r) { return r.id == id; });
}

void InMemoryNotificationService::SendCourageNotification(int seconds) {
  fullCourageId_ = Schedule(Kind::CourageFull, seconds);
}

void InMemoryNotificationService::SendFirstCourageNotification(int seconds) {
  firstCourageId_ = Schedule(Kind::FirstCourage, seconds);
}

void InMemoryNotificationService::RemoveCourageNotifications() {
  Cancel(fullCourageId_);
  Cancel(firstCourageId_);
}

void InMemoryNotificationService::SendBonusNotifications(int dailySeconds) {
  Cancel(bonus1Id_);
  Cancel(bonus5Id_);
  bonus1Id_ = Schedule(Kind::DailyBonus, dailySeconds);
  // A dailySeconds of 86400 puts this one at 432000.
  bonus5Id_ = Schedule(Kind::FifthDayBonus, dailySeconds * 5);
}

const InMemoryNotificationService::Reminder* InMemoryNotificationService::Find(Kind kind) const {
  auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [kind](const Reminder& r) { return r.kind == kind; });
  // The pointer leads into the vector, so it holds only until the next scheduling or cancelling.
  return it == scheduled_.end() ? nullptr : &*it;
}

}  // namespace vexa
