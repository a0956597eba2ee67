// How every layer (the economy, the splash, the menus, the finish screen) switches scenes without
// knowing the switcher: it registers itself under this interface in the engine's services while it
// lives.
#pragma once

#include "config/game_scene_type.h"

namespace vexa {

class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  // Shows the loading screen and replaces the running scene (or adds one beside it). Refused, with
  // a warning, while another load is under way.
  virtual void LoadScene(GameSceneType type, bool additive = false) = 0;
  // The scene requested last (set when a load is asked for, not when it completes).
  virtual GameSceneType CurrentSceneType() const = 0;
  // The scene that is running now: the one to compare with for "are we in the level" decisions.
  virtual GameSceneType LoadedSceneType() const = 0;
  // True from the moment a load is asked for until the new scene is in.
  virtual bool IsLoadingScene() const = 0;
  // Names the scene about to be loaded before the load is asked for (the splash player does).
  virtual void SetCurrentSceneType(GameSceneType type) = 0;
  // Whether the player has left a finished stage for the menu in this run of the application.
  virtual bool WasPlayed() const = 0;
  virtual void MarkPlayed() = 0;
};

}  // namespace vexa
