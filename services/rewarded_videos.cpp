/*
 * Passes one request at a time to the installed service and guards its answer. Show stores the
 * caller's callback and numbers the request; the service's reply and the time limit both go
 * through Answer, where the first one takes the callback.
 */
#include "services/rewarded_videos.h"

#include <utility>

#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"

namespace vexa {

void RewardedVideos::Awake() { host::GameObject::DontDestroyOnLoad(gameObject()); }

bool RewardedVideos::IsReady(std::string_view placementId) {
  return service_ && !pending_ && service_->IsReady(placementId);
}

void RewardedVideos::Show(std::string_view placementId, RewardedVideoService::ResultCallback done) {
  if (!done) return;
  if (!IsReady(placementId)) {
    done(ShowResult::Failed);
    return;
  }
  // Stored before the service is called, because it may answer from inside its Show.
  pending_ = std::move(done);
  waited_ = 0.0f;
  const unsigned request = ++request_;
  // The service may answer at once, later, twice or never: only the first answer to this request
  // is passed on.
  service_->Show(placementId, [this, request](ShowResult result) { Answer(request, result); });
}

void RewardedVideos::Answer(unsigned request, ShowResult result) {
  // If request 1 timed out and request 2 is waiting, a late answer to 1 must not settle 2.
  if (request != request_ || !pending_) return;
  RewardedVideoService::ResultCallback done = std::move(pending_);
  pending_ = nullptr;
  done(result);
}

void RewardedVideos::Update() {
  // The service runs first, so an answer given on this frame still beats the time limit.
  if (service_) service_->Update();
  if (!pending_) return;
  waited_ += host::Engine::Current().time().unscaledDeltaTime();
  if (waited_ < timeLimit) return;
  host::LogWarning("Rewarded video: no answer within " + std::to_string(static_cast<int>(timeLimit)) +
                   " s; counted as failed");
  Answer(request_, ShowResult::Failed);
}

void RewardedVideos::OnApplicationFocus(bool focused) {
  if (!focused && service_ && pending_) service_->OnFocusLost();
}

}  // namespace vexa
