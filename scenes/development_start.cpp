#include "scenes/development_start.h"

#include <algorithm>

#include "host/log.h"
#include "profile/profile_manager.h"

namespace vexa::scenes {

void DevelopmentStart::Start() {
  if (!stage) return;
  ProfileManager& profiles = ProfileManager::Instance();
  profiles.Profile().playerStage = std::max(1, *stage);
  profiles.SaveProfile();
  host::LogInfo("Development start: stage " + std::to_string(profiles.Profile().playerStage));
}

}  // namespace vexa::scenes
