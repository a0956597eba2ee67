/*
 * Turns the game's reminders into notifications with a title, a text and an absolute fire time,
 * and hands them to the device service. Each scheduling method first makes sure the channel
 * exists, then stores the returned identifier, which is the only handle for cancelling that
 * reminder later. Zero in an identifier means there is nothing to cancel. Update passes the clock
 * and the background state on to the service every frame.
 */
#include "services/notification_manager.h"

#include <string>
#include <utility>

#include "host/application.h"
#include "host/engine.h"

namespace vexa {
namespace {

// Without a running engine there is no clock, and the time reads as 0.
int64_t Now() {
  host::Engine* engine = host::Engine::TryCurrent();
  return engine ? engine->clock().NowUnixSeconds() : 0;
}

}  // namespace

NotificationManager::NotificationManager(std::shared_ptr<LocalNotificationService> service)
    : service_(std::move(service)) {}

void NotificationManager::CreateNotificationChannel() {
  if (service_->HasChannel(android_channelID)) return;
  NotificationChannel channel;
  channel.id = std::string(android_channelID);
  channel.name = "VEXA Channel";
  channel.importance = NotificationChannel::Importance::High;
  channel.description = "VEXA notifications";
  channel.showBadge = true;
  service_->RegisterChannel(channel);
}

int NotificationManager::SendNotification(std::string_view title, std::string_view message, int64_t seconds,
                                          std::string_view) {
  // Returns the same 0 that marks an empty identifier, so callers can store the result unchecked.
  if (seconds <= 0) return 0;
  LocalNotification n;
  n.title = std::string(title);
  n.text = std::string(message);
  // The delay becomes a moment on the UTC clock: 90 seconds asked for at 1000 fires at 1090.
  n.fireTimeUnix = Now() + seconds;
  n.largeIcon = std::string(kLargeIcon);
  n.smallIcon = std::string(kSmallIcon);
  return service_->SendNotification(n, android_channelID);
}

void NotificationManager::SendCourageNotification(int seconds) {
  CreateNotificationChannel();
  // The new identifier overwrites the old one without cancelling it, so RemoveCourageNotifications
  // has to come first if a reminder is still pending.
  android_full_courage_ID = SendNotification("Courage is at max!", "Get ready for battle!", seconds, ios_courage_ID);
}

void NotificationManager::SendFirstCourageNotification(int seconds) {
  CreateNotificationChannel();
  android_first_courage_ID =
      SendNotification("Courage is restored", "Perhaps, Jack could kick some rears?", seconds, ios_first_courage_ID);
}

void NotificationManager::RemoveCourageNotifications() {
  RemoveNotificationByID(android_full_courage_ID, ios_courage_ID);
  RemoveNotificationByID(android_first_courage_ID, ios_first_courage_ID);
  // Cleared so that a second removal does not cancel by an outdated identifier.
  android_full_courage_ID = 0;
  android_first_courage_ID = 0;
}

void NotificationManager::SendBonusNotifications(int dailySeconds) {
  CreateNotificationChannel();
  // Both old reminders are cancelled before their identifiers are overwritten; afterwards they
  // could no longer be reached one by one.
  RemoveNotificationByID(android_bonus_1_ID, ios_bonus_1_ID);
  RemoveNotificationByID(android_bonus_5_ID, ios_bonus_5_ID);
  android_bonus_1_ID =
      SendNotification("Your daily bonus is ready!", "Claim it and rush into battle!", dailySeconds, ios_bonus_1_ID);
  // Widened before multiplying, since five times a large int could overflow. A delay of 86400
  // gives 432000 seconds.
  android_bonus_5_ID = SendNotification("HID-Implanted are attacking!", "Defend grounds while waiting for Matt!",
                                        static_cast<int64_t>(dailySeconds) * 5, ios_bonus_5_ID);
}

void NotificationManager::RemoveNotificationByID(int androidID, std::string_view) {
  if (androidID != 0) service_->CancelNotification(androidID);
}

void NotificationManager::RemoveAllNotifications() {
  service_->CancelAllNotifications();
  android_first_courage_ID = android_full_courage_ID = android_bonus_1_ID = android_bonus_5_ID = 0;
}

void NotificationManager::Update() {
  host::Engine* engine = host::Engine::TryCurrent();
  if (!engine) return;
  const host::Application& app = engine->application();
  // Losing focus counts as background even when the game is not paused.
  service_->Update(Now(), app.isPaused() || !app.isFocused());
}

}  // namespace vexa
