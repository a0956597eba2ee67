// The game's options for a test that starts the real scenes: the backend is pointed at a closed
// loopback port, so nothing leaves the machine and every request fails at once.
#pragma once

#include <optional>

#include "scenes/game_scenes.h"

namespace vexa::testing {

inline scenes::GameOptions OfflineGameOptions(bool skipSplash, bool skipMenu, std::optional<int> stage = std::nullopt) {
  scenes::GameOptions options;
  options.network.emplace();
  options.network->baseURL = "http://127.0.0.1:9";
  options.skipSplash = skipSplash;
  options.skipMenu = skipMenu;
  options.stage = stage;
  options.missingClipsAreErrors = true;
  return options;
}

}  // namespace vexa::testing
