// Registers the game's scenes with the host by build index (0 Splash, 1 Menu, 2 Level) and says
// which objects each one starts with. Every executable and scene-level test boots through here.
#pragma once

namespace vexa::host {
class Engine;
}

namespace vexa::scenes {

void RegisterGameScenes(host::Engine& engine);

}  // namespace vexa::scenes
