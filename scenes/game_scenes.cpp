#include "scenes/game_scenes.h"

#include "config/game_data.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"
#include "profile/statistics_manager.h"

namespace vexa::scenes {
namespace {

// The splash scene holds the managers that the whole game keeps across scene loads; each marks
// itself to survive when it starts.
void BuildSplash() {
  host::GameObject::Create("GameData").AddComponent<GameData>();
  host::GameObject::Create("ProfileManager").AddComponent<ProfileManager>();
  host::GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
  host::GameObject::Create("StatisticsManager").AddComponent<StatisticsManager>();
}

void BuildMenu() {}

void BuildLevel() {}

}  // namespace

void RegisterGameScenes(host::Engine& engine) {
  engine.scenes().RegisterScene(host::kSplashSceneIndex, "Splash", BuildSplash);
  engine.scenes().RegisterScene(host::kMenuSceneIndex, "Menu", BuildMenu);
  engine.scenes().RegisterScene(host::kLevelSceneIndex, "Level", BuildLevel);
}

}  // namespace vexa::scenes
