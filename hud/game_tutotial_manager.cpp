#include "hud/game_tutotial_manager.h"

#include "battle/level/universe_manager.h"

namespace vexa {

void GameTutotialManager::ShowTutorial(TutorialType /*type*/) {
  if (skipTutorials) {
    if (UniverseManager* universe = UniverseManager::TryInstance()) universe->UnPause();
    return;
  }
  // The panels come with the in-level interface; without them a tutorial is skipped the same way,
  // so the battle never stays paused behind a panel that does not exist.
  if (UniverseManager* universe = UniverseManager::TryInstance()) universe->UnPause();
}

}  // namespace vexa
