// A rewarded-video service: whether a video is ready for a placement, and showing one, with its
// outcome reported once through the callback on the main thread after the video has closed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace vexa {

enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

class RewardedVideoService {
 public:
  using ResultCallback = std::function<void(ShowResult)>;

  virtual ~RewardedVideoService() = default;

  virtual bool IsReady(std::string_view placementId) = 0;
  virtual void Show(std::string_view placementId, ResultCallback done) = 0;
  // Once a frame from the main thread: a service finishes its work here.
  virtual void Update() {}
  // The game lost focus while a video was playing.
  virtual void OnFocusLost() {}
};

}  // namespace vexa
