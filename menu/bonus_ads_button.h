// The video button of the bonus confirmation popup: it offers to double the claimed bonus for a
// rewarded video watched to the end. While the video plays every touch is blocked; any answer
// closes the popup and grants the bonus (doubled only after a finished video). With no video ready
// the player is told so and the popup stays open.
#pragma once

#include <string>

#include "host/behaviour.h"
#include "host/ref.h"
#include "services/rewarded_video_service.h"

namespace vexa::host {
class Button;
}

namespace vexa {

class BonusAdsButton : public host::Behaviour {
 public:
  static constexpr const char* kNotAvailableTitle = "Error";
  static constexpr const char* kNotAvailableText = " Ads are not available at the moment";

  host::Ref<host::Button> button;
  std::string placementId = "rewardedVideo";

  void Start() override;
  void ShowAd();
  void HandleShowResult(ShowResult result);
  bool IsWaiting() const { return waiting_; }

 private:
  bool waiting_ = false;
};

}  // namespace vexa
