// A rewarded-video service whose answer is chosen by its user: for headless runs and tests. With an
// answer set it answers on the frame after the request; without one it holds the request until
// Answer() is called (or never, to exercise the time limit). It can also report no video ready.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/rewarded_video_service.h"

namespace vexa {

class ChosenAnswerVideoService : public RewardedVideoService {
 public:
  bool ready = true;
  std::optional<ShowResult> answer;

  bool IsReady(std::string_view placementId) override;
  void Show(std::string_view placementId, ResultCallback done) override;
  void Update() override;
  void OnFocusLost() override;

  // Answers the held request, if any, with `result`.
  void Answer(ShowResult result);
  bool HasRequest() const { return static_cast<bool>(held_); }
  // The placements asked for, in order.
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  ResultCallback held_;
  std::vector<std::string> requests_;
};

}  // namespace vexa
