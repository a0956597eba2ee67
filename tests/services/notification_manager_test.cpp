// The reminders over the desktop's in-memory schedule: the channel, titles, texts and fire times,
// replacement and cancelling, no reminder for a delay that has already passed, and a due reminder
// posted only while the game is in the background (to the log when the desktop cannot show it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/test_host.h"
#include "services/desktop_notification_service.h"
#include "services/notification_manager.h"

namespace vexa {
namespace {

// Runs the manager over a real desktop service with a hand-moved clock. The test and the manager
// share the service, so the schedule can be read directly. The host, the flag and the list are
// declared before the service whose callback uses them, so they outlive it.
class NotificationManagerTest : public ::testing::Test {
 protected:
  NotificationManagerTest() {
    // Records the text before reporting success or failure, so `shown` counts attempts to post,
    // including those the desktop refuses.
    local = std::make_shared<DesktopNotificationService>([this](const std::string& title, const std::string& text) {
      shown.push_back(title + " / " + text);
      return posterWorks;
    });
    manager = std::make_unique<NotificationManager>(local);
  }

  int64_t now() { return host.clock().NowUnixSeconds(); }
  // Looks up by title because ids are handed out at scheduling time; null when no such reminder is
  // pending.
  const LocalNotification* Find(const std::string& title) {
    for (const auto& [id, n] : local->scheduled()) {
      if (n.title == title) return &n;
    }
    return nullptr;
  }
  // Pause and focus change together, as when a player leaves or returns, and one frame runs so the
  // posted events take effect before the test goes on.
  void Background(bool background) {
    host.application().PostPause(background);
    host.application().PostFocus(!background);
    host.Frames(1);
  }

  host::TestHost host;
  bool posterWorks = true;
  std::vector<std::string> shown;
  std::shared_ptr<DesktopNotificationService> local;
  std::unique_ptr<NotificationManager> manager;
};

TEST_F(NotificationManagerTest, RemindersCarryTheirTextsAndFireTimesOnTheGamesChannel) {
  // Building the manager alone does not create the channel.
  EXPECT_FALSE(local->HasChannel("vexa_channel_id"));
  manager->SendCourageNotification(8995);
  manager->SendFirstCourageNotification(1799);
  manager->SendBonusNotifications(86399);
  EXPECT_TRUE(local->HasChannel("vexa_channel_id"));
  struct Case {
    const char* title;
    const char* text;
    int64_t delay;
  };
  // Three calls give four reminders: the bonus call also schedules a fifth-day one at five times
  // its delay, 5 * 86399 = 431995 seconds ahead. The clock is not advanced in between, so fire
  // times can be compared exactly.
  for (const Case& c : {Case{"Courage is at max!", "Get ready for battle!", 8995},
                        Case{"Courage is restored", "Perhaps, Jack could kick some rears?", 1799},
                        Case{"Your daily bonus is ready!", "Claim it and rush into battle!", 86399},
                        Case{"HID-Implanted are attacking!", "Defend grounds while waiting for Matt!", 5 * 86399}}) {
    const LocalNotification* n = Find(c.title);
    ASSERT_NE(n, nullptr) << c.title;
    EXPECT_EQ(n->text, c.text);
    EXPECT_EQ(n->fireTimeUnix, now() + c.delay) << c.title;
    EXPECT_EQ(n->largeIcon, "icon_l");
    EXPECT_EQ(n->smallIcon, "icon_sm");
  }
  // An id of 0 stands for no reminder, as the passed-delay test below checks.
  EXPECT_NE(manager->android_full_courage_ID, 0);
  EXPECT_NE(manager->android_bonus_5_ID, 0);
}

TEST_F(NotificationManagerTest, ClaimsReplaceBonusRemindersAndCourageCancelsAlone) {
  manager->SendBonusNotifications(86399);
  manager->SendBonusNotifications(50);
  manager->SendCourageNotification(100);
  // Two bonus reminders plus one for courage; had the second claim added to the first instead of
  // replacing it, there would be five.
  EXPECT_EQ(local->scheduled().size(), 3u);
  EXPECT_EQ(Find("Your daily bonus is ready!")->fireTimeUnix, now() + 50);
  manager->RemoveCourageNotifications();
  manager->RemoveCourageNotifications();  // nothing left: no effect
  // Both bonus reminders survive the courage removal.
  EXPECT_EQ(local->scheduled().size(), 2u);
  EXPECT_EQ(Find("Courage is at max!"), nullptr);
}

TEST_F(NotificationManagerTest, ADelayThatHasPassedSchedulesNothing) {
  // Zero is the boundary: a reminder due right now counts as passed, just like a negative delay.
  for (int delay : {0, -5}) {
    manager->SendFirstCourageNotification(delay);
    EXPECT_EQ(manager->android_first_courage_ID, 0) << delay;
  }
  // Five times zero is still zero, so the fifth-day reminder is left out too.
  manager->SendBonusNotifications(0);
  EXPECT_TRUE(local->scheduled().empty());
}

TEST_F(NotificationManagerTest, ADueReminderIsPostedOnlyInTheBackground) {
  // Delays of 10, 20 and 30 let each clock step of 10 below bring one more reminder due; the
  // fifth-day one lies at 5 * 30 = 150.
  manager->SendCourageNotification(10);
  manager->SendFirstCourageNotification(20);
  manager->SendBonusNotifications(30);
  host.Frames(1);
  Background(true);
  host.manualClock().Advance(10);
  manager->Update();
  EXPECT_EQ(shown, std::vector<std::string>{"Courage is at max! / Get ready for battle!"});

  // In front when it falls due: dropped, the player is looking at the game.
  Background(false);
  host.manualClock().Advance(10);
  manager->Update();
  EXPECT_EQ(shown.size(), 1u);
  // It is gone from the schedule, not held back, so the next spell in the background does not post
  // it late.
  EXPECT_EQ(Find("Courage is restored"), nullptr);

  // The desktop cannot show it: the log has it.
  posterWorks = false;
  Background(true);
  host.manualClock().Advance(10);
  manager->Update();
  // The failed attempt is counted too, which shows the desktop was tried before the log was used.
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_TRUE(host.Logged("Notification: Your daily bonus is ready! - Claim it and rush into battle!"));
  EXPECT_EQ(local->scheduled().size(), 1u) << "the fifth-day reminder is still ahead";
}

}  // namespace
}  // namespace vexa
