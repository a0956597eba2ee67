#include "scenes/game_scenes.h"

#include "config/game_data.h"
#include "config/game_scene_type.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "net/network_manager.h"
#include "profile/counter_manager.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"
#include "profile/statistics_manager.h"
#include "scenes/level_scene.h"
#include "scenes/splash_scene.h"
#include "scenes/menu_scene.h"

namespace vexa::scenes {
namespace {

// The splash scene holds the managers that the whole game keeps across scene loads; each marks
// itself to survive when it starts.
void BuildSplash(const GameOptions& options) {
  host::GameObject::Create("GameData").AddComponent<GameData>();
  host::GameObject::Create("ProfileManager").AddComponent<ProfileManager>();
  host::GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
  host::GameObject::Create("StatisticsManager").AddComponent<StatisticsManager>();
  // Settings go in before the client wakes, so it never falls back to the shipped document.
  auto& network = host::GameObject::Create("NetworkManager").AddComponent<NetworkManager>();
  if (options.network) network.ApplySettings(*options.network);
  BuildSplashScene({options.skipSplash, options.skipMenu, options.stage});
}

// The menu's screens, and the counters, which are rebuilt and re-read from the backend on every visit.
void BuildMenu() { BuildMenuScene(); }

}  // namespace

void RegisterGameScenes(host::Engine& engine, GameOptions options) {
  engine.resources().SetMissingClipsAreErrors(options.missingClipsAreErrors);
  engine.scenes().RegisterScene(kSplashSceneIndex, "Splash", [options] { BuildSplash(options); });
  engine.scenes().RegisterScene(kMenuSceneIndex, "Menu", BuildMenu);
  engine.scenes().RegisterScene(kLevelSceneIndex, "Level", BuildLevelScene);
}

}  // namespace vexa::scenes
