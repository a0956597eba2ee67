#include "profile/statistics_manager.h"

#include "host/game_object.h"
#include "profile/profile_manager.h"

namespace vexa {

void StatisticsManager::Start() {
  // The first empty record exists from construction: counts added before the first frame are kept.
  host::GameObject::DontDestroyOnLoad(gameObject());
}

void StatisticsManager::SaveCurrentStatistics() {
  ProfileManager& profiles = ProfileManager::Instance();
  profiles.Profile().statisticsQueue.push_back(currentStatistics);
  profiles.SaveProfile();
  currentStatistics = Statistics{};
}

}  // namespace vexa
