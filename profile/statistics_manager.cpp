#include "profile/statistics_manager.h"

#include "host/game_object.h"
#include "profile/backend_requests.h"
#include "profile/profile_manager.h"

namespace vexa {

void StatisticsManager::Start() {
  // The first empty record exists from construction: counts added before the first frame are kept.
  host::GameObject::DontDestroyOnLoad(gameObject());
}

void StatisticsManager::SaveCurrentStatistics() {
  ProfileManager& profiles = ProfileManager::Instance();
  profiles.QueueStatistics(currentStatistics);
  profiles.SaveProfile();
  currentStatistics = Statistics{};
}

void StatisticsManager::SendStatistics(SendStatisticsFinished ssf, host::Ref<host::Component> owner) {
  if (ssf) {
    sendStatisticsFinished = std::move(ssf);
    sendStatisticsOwner = std::move(owner);
  }
  if (isSaving) return;
  SendOldest();
}

void StatisticsManager::SendOldest() {
  const auto& queue = ProfileManager::Instance().Profile().statisticsQueue;
  if (queue.empty()) return;
  isSaving = true;
  sentText = queue.front().Serialize();
  BackendRequests* backend = BackendRequests::Find();
  if (!backend) {
    OnResponseError(std::string(BackendRequests::kNoBackend), 0, ResponseType::SetStatistics);
    return;
  }
  backend->SaveStatistics(
      [this](const BackendResponse& r) { OnResponseSuccees(r); },
      [this](const std::string& e, long code, ResponseType type) { OnResponseError(e, code, type); },
      sentText, this);
}

void StatisticsManager::OnResponseSuccees(const BackendResponse& response) {
  const auto* answer = std::get_if<ResponseSetStatistics>(&response);
  if (!answer) return;
  isSaving = false;
  ProfileManager& profiles = ProfileManager::Instance();
  auto& queue = profiles.Profile().statisticsQueue;
  // Counted off in the queue's file at once, so a kill from here on cannot post it a second time.
  // The comparison guards against a queue that changed while the record was on its way.
  if (!queue.empty() && queue.front().Serialize() == sentText) profiles.DropOldestStatistics();
  sentText.clear();
  if (!queue.empty()) {
    SendOldest();
  } else {
    Finish(*answer);
  }
}

void StatisticsManager::OnResponseError(const std::string&, long, ResponseType) {
  // The record stays first in the queue for the next SendStatistics.
  isSaving = false;
  Finish(std::nullopt);
}

void StatisticsManager::Finish(const std::optional<ResponseSetStatistics>& response) {
  auto callback = std::move(sendStatisticsFinished);
  const bool ownerGone = sendStatisticsOwner.unsafePointer() != nullptr && !sendStatisticsOwner;
  sendStatisticsFinished = nullptr;
  sendStatisticsOwner.Reset();
  if (callback && !ownerGone) callback(response);
}

}  // namespace vexa
