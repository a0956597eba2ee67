// What the menu asks of the game's scene switcher: whether a scene load is under way, whether the
// Menu scene was entered from a finished stage, and the way back from a stage. The switcher is
// reached as the engine's scene loader; only the return-from-stage mark is its own field.
#pragma once

namespace vexa {

class MenuSceneLink {
 public:
  static bool IsLoadingScene();
  static bool WasPlayed();
  // Marks the run as played and loads the Menu scene; false when there is no switcher or a load is
  // already under way.
  static bool ReturnFromStage();
};

}  // namespace vexa
