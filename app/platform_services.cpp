/*
 * Puts concrete services behind the RewardedVideos and Notifications singletons, so the game asks
 * those and need not know which kind of run it is in.
 */
#include "app/platform_services.h"

#include <memory>
#include <utility>

#include "services/chosen_answer_video_service.h"
#include "services/desktop_notification_service.h"
#include "services/desktop_video_service.h"
#include "services/notification_manager.h"
#include "services/notifications.h"
#include "services/rewarded_videos.h"

namespace vexa::app {

void InstallWindowServices(NotificationPoster poster) {
  RewardedVideos::Instance().SetService(std::make_shared<DesktopVideoService>());
  auto local = std::make_shared<DesktopNotificationService>(std::move(poster));
  Notifications::Instance().SetService(std::make_shared<NotificationManager>(local));
}

// Notifications is not touched here: a service set earlier in the same process stays in place,
// while the video service is replaced.
void InstallHeadlessServices() {
  auto video = std::make_shared<ChosenAnswerVideoService>();
  video->answer = ShowResult::Finished;
  RewardedVideos::Instance().SetService(video);
}

}  // namespace vexa::app
