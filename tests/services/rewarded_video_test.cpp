// Rewarded videos: the desktop sequence answers Finished when watched, Skipped on Skip, Escape or
// focus loss, Failed when torn down with its scene; whatever the service does, a request gets one
// answer, and a service that stays silent is answered Failed at the time limit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/button.h"
#include "host/game_object.h"
#include "host/input.h"
#include "host/rect_transform.h"
#include "host/test_host.h"
#include "host/text.h"
#include "services/chosen_answer_video_service.h"
#include "services/desktop_video_service.h"
#include "services/rewarded_videos.h"

namespace vexa {
namespace {

// Collects every answer in a list instead of keeping the last, so a request answered twice shows
// up as an extra entry. The second, empty scene exists to be loaded over a playing video.
class RewardedVideoTest : public ::testing::Test {
 protected:
  RewardedVideoTest() : host(Options()) {
    host.scenes().RegisterScene(0, "Empty", [] {});
    host.scenes().RegisterScene(1, "Other", [] {});
    host.scenes().LoadScene(0);
    host.Frames(1);
  }
  // Static because it runs in the constructor's initializer list, before the host it configures
  // exists.
  static host::TestHostOptions Options() {
    host::TestHostOptions o;
    o.screenWidth = 720;
    o.screenHeight = 1280;
    return o;
  }
  void Request() {
    RewardedVideos::Instance().Show("rewardedVideo", [this](ShowResult r) { answers.push_back(r); });
  }
  // Installs a new service for the test and returns it, so that its Skip button can be reached.
  std::shared_ptr<DesktopVideoService> Desktop() {
    auto desktop = std::make_shared<DesktopVideoService>();
    RewardedVideos::Instance().SetService(desktop);
    return desktop;
  }

  host::TestHost host;
  std::vector<ShowResult> answers;
};

TEST_F(RewardedVideoTest, TheDesktopVideoPlaysItsCountdownAndFinishes) {
  auto desktop = Desktop();
  ASSERT_TRUE(RewardedVideos::Instance().IsReady("rewardedVideo"));
  Request();
  // Gives the overlay time to be built before it is looked up by name.
  host.Frames(2);
  host::GameObject* overlay = host::GameObject::Find(DesktopVideoService::kOverlayName);
  ASSERT_NE(overlay, nullptr);
  auto* countdown = host::GameObject::Find("Countdown")->GetComponent<host::Text>();
  EXPECT_EQ(countdown->plainText(), "Reward in 5 s");
  EXPECT_FALSE(RewardedVideos::Instance().IsReady("rewardedVideo")) << "one video at a time";
  host.Seconds(3);
  // 5 - 3 = 2 seconds left.
  EXPECT_EQ(countdown->plainText(), "Reward in 2 s");
  EXPECT_TRUE(answers.empty());
  // 3 + 2.1 = 5.1 seconds in total, just past the five-second countdown.
  host.Seconds(2.1);
  EXPECT_EQ(answers, std::vector<ShowResult>{ShowResult::Finished});
  host.Frames(2);
  EXPECT_EQ(host::GameObject::Find(DesktopVideoService::kOverlayName), nullptr);
}

TEST_F(RewardedVideoTest, SkipEscapeAndFocusLossAnswerSkippedOnce) {
  auto desktop = Desktop();
  Request();
  host.Frames(2);
  host.TapWidget(host::RectTransform::Of(desktop->SkipButton()->gameObject()));
  host.Frames(2);

  // A new request can play only because the skipped one has ended; one still open would make the
  // service not ready.
  Request();
  host.Frames(2);
  host.input().PressBackKey();
  host.Frames(2);

  Request();
  host.Frames(2);
  host.application().PostFocus(false);
  host.Frames(2);
  host.application().PostFocus(true);
  // Longer than the whole countdown, so a video that survived the focus loss would finish and add
  // a fourth answer.
  host.Seconds(6);
  EXPECT_EQ(answers, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Skipped, ShowResult::Skipped}));
}

TEST_F(RewardedVideoTest, AVideoTornDownWithItsSceneFails) {
  Desktop();
  Request();
  host.Frames(2);
  // Nothing is tapped and the countdown is not run out, so the answer has to come from the overlay
  // being destroyed with its scene.
  host.scenes().LoadScene(1);
  host.Frames(3);
  EXPECT_EQ(answers, std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(RewardedVideoTest, ASilentServiceFailsAtTheLimitAndItsLateAnswersAreDropped) {
  auto chosen = std::make_shared<ChosenAnswerVideoService>();
  RewardedVideos::Instance().SetService(chosen);
  // Shortened so the test brackets it: no answer at 1.5 seconds, Failed by 1.5 + 1.0 = 2.5.
  RewardedVideos::Instance().timeLimit = 2.0f;
  Request();
  host.Seconds(1.5);
  EXPECT_TRUE(answers.empty());
  host.Seconds(1.0);
  EXPECT_EQ(answers, std::vector<ShowResult>{ShowResult::Failed});
  // The request was closed by the time limit, so neither late answer may reach the callback.
  chosen->Answer(ShowResult::Finished);
  chosen->Answer(ShowResult::Finished);
  EXPECT_EQ(answers.size(), 1u);

  // Not ready: answered Failed at once, the service never asked.
  chosen->ready = false;
  Request();
  // Checked without running a frame: the refusal arrives inside Show itself.
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers.back(), ShowResult::Failed);
  // Still the one request from the start of the test.
  EXPECT_EQ(chosen->requests().size(), 1u);
}

}  // namespace
}  // namespace vexa
