// The Splash scene's own part: the scene switcher with its loading screen, the hint store, the sound
// manager, and the splash player with its short title sequence (two title cards and an intro clip,
// about five seconds), or its direct start.
#pragma once

#include <optional>

namespace vexa::scenes {

struct SplashOptions {
  bool skipSplash = false;
  bool skipMenu = false;
  std::optional<int> stage;
};

void BuildSplashScene(const SplashOptions& options);

}  // namespace vexa::scenes
