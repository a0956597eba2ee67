/*
 * Writes the requested stage, raised to at least 1, into the player's profile at start; without a
 * request it does nothing.
 */
#include "scenes/development_start.h"

#include <algorithm>

#include "host/log.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"

namespace vexa::scenes {

void DevelopmentStart::Start() {
  if (!stage) return;
  PlayerManager::Instance().SetPlayerStage(std::max(1, *stage));
  host::LogInfo("Development start: stage " + std::to_string(ProfileManager::Instance().Profile().playerStage));
}

}  // namespace vexa::scenes
