// Registers the game's scenes with the host by build index (0 Splash, 1 Menu, 2 Level) and says
// which objects each one starts with. Every executable and scene-level test boots through here.
#pragma once

#include <optional>

#include "net/network_settings.h"

namespace vexa::host {
class Engine;
}

namespace vexa::scenes {

// What the executable decides before the first scene: backend settings from its command line or
// its data folder (absent: the backend client reads the shipped settings document).
struct GameOptions {
  std::optional<net::NetworkSettings> network;
  // The splash player's settings: no title sequence, and straight on to the Level scene.
  bool skipSplash = false;
  bool skipMenu = false;
  // Development start: the profile's stage is set to this once the profile has loaded.
  std::optional<int> stage;
  // A sound clip the scenes name with no file is an error in the log (tests), not a warning.
  bool missingClipsAreErrors = false;
};

void RegisterGameScenes(host::Engine& engine, GameOptions options = {});

}  // namespace vexa::scenes
