/*
 * Checks how scheduled reminders replace and cancel each other, by scheduling with delays in
 * seconds and then looking entries up by kind.
 */
#include <gtest/gtest.h>

#include "services/in_memory_notification_service.h"

namespace vexa {
namespace {

using Kind = InMemoryNotificationService::Kind;

TEST(InMemoryNotificationService, CancellingCourageKeepsBonusReminders) {
  InMemoryNotificationService service;
  service.SendBonusNotifications(100);
  service.SendCourageNotification(8995);
  service.SendFirstCourageNotification(1799);
  // One bonus call schedules two reminders, daily and fifth-day, so with the two courage ones
  // there are four.
  ASSERT_EQ(service.scheduled().size(), 4u);
  EXPECT_EQ(service.Find(Kind::FifthDayBonus)->seconds, 500);

  service.RemoveCourageNotifications();
  EXPECT_EQ(service.Find(Kind::CourageFull), nullptr);
  EXPECT_EQ(service.Find(Kind::FirstCourage), nullptr);
  EXPECT_EQ(service.scheduled().size(), 2u);
  service.RemoveCourageNotifications();  // nothing left to cancel: no effect
  EXPECT_EQ(service.scheduled().size(), 2u);
}

TEST(InMemoryNotificationService, ASecondBonusClaimReplacesTheFirst) {
  InMemoryNotificationService service;
  service.SendBonusNotifications(86399);
  service.SendBonusNotifications(50);
  ASSERT_EQ(service.scheduled().size(), 2u);
  EXPECT_EQ(service.Find(Kind::DailyBonus)->seconds, 50);
  // The fifth-day delay is five times the one given: 5 × 50 = 250, with nothing left of the
  // earlier 86399.
  EXPECT_EQ(service.Find(Kind::FifthDayBonus)->seconds, 250);
}

}  // namespace
}  // namespace vexa
