// The one-time tutorial panels the level flow triggers (the battle is paused while one shows). Until
// the panels exist the scene sets `skipTutorials`, whose path is complete: the battle resumes at once
// and no tutorial is marked as seen.
#pragma once

#include <string_view>

#include "battle/level/tutorial_type.h"
#include "host/singleton.h"

namespace vexa {

class GameTutotialManager : public host::Singleton<GameTutotialManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.GameTutotialManager";

  bool skipTutorials = false;
  bool tutorialActive = false;

  void ShowTutorial(TutorialType type);
  void CloseTutorial() {}
};

}  // namespace vexa
