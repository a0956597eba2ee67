// How game code shows a rewarded video: the manager holds the service the app installed and makes
// sure every request gets exactly one answer. A service that has not answered within `timeLimit`
// seconds of real time counts as Failed, and whatever it says later is dropped, so a screen that
// waits for the answer is never left locked. It survives scene loads.
#pragma once

#include <memory>
#include <string_view>

#include "host/singleton.h"
#include "services/rewarded_video_service.h"

namespace vexa {

class RewardedVideos : public host::Singleton<RewardedVideos> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.RewardedVideos";

  float timeLimit = 60.0f;

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  void SetService(std::shared_ptr<RewardedVideoService> service) { service_ = std::move(service); }
  RewardedVideoService* service() const { return service_.get(); }

  // False with no service installed or while another request is waiting for its answer.
  bool IsReady(std::string_view placementId);
  // Asks for a video; `done` is called exactly once. Refused (answered Failed at once) when not ready.
  void Show(std::string_view placementId, RewardedVideoService::ResultCallback done);
  bool IsShowing() const { return static_cast<bool>(pending_); }

 private:
  void Answer(unsigned request, ShowResult result);

  std::shared_ptr<RewardedVideoService> service_;
  RewardedVideoService::ResultCallback pending_;
  unsigned request_ = 0;
  float waited_ = 0.0f;
};

}  // namespace vexa
