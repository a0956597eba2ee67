// Switches between the Splash, Menu and Level scenes behind a full-screen loading screen that shows a
// hint for the player's stage from its first frame. It lives in the Splash scene, survives every load,
// and is the game's scene loader for every layer above it. One load at a time: a request made while a
// load is under way is refused, so a second Play cannot start a second stage. It knows nothing of the
// game above it: the hint picker and what follows a finished load of the Level scene are handed in.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "config/game_scene_type.h"
#include "config/scene_loader.h"
#include "host/ref.h"
#include "host/routine.h"
#include "host/singleton.h"

namespace vexa {

class VEXAScenesManager : public host::Singleton<VEXAScenesManager>, public SceneLoader {
 public:
  static constexpr std::string_view kTypeName = "VEXA.VEXAScenesManager";
  static constexpr std::string_view kLoadingTag = "Loading";
  static constexpr std::string_view kLocale = "EN";

  host::Ref<host::GameObject> loadingHintLabel;
  host::Ref<host::GameObject> persistentCanvas;
  bool wasPlayed = false;
  float loadingDelay = 0.1f;
  // The loading screen's line for the player's stage (the hint store's pick); none leaves it empty.
  std::function<std::string(int stage)> hintPicker;
  // Runs once the Level scene is in and the loading screen is gone (the stage music starts there).
  std::function<void()> levelLoaded;

  void Awake() override;
  void OnDestroy() override;

  // SceneLoader
  void LoadScene(GameSceneType type, bool additive = false) override;
  GameSceneType CurrentSceneType() const override { return currentSceneType_; }
  GameSceneType LoadedSceneType() const override;
  bool IsLoadingScene() const override { return loadingScene_; }
  void SetCurrentSceneType(GameSceneType type) override { currentSceneType_ = type; }
  bool WasPlayed() const override { return wasPlayed; }
  void MarkPlayed() override { wasPlayed = true; }
  bool IsLoading() const { return loadingScene_; }

  bool IsCurrentSceneMenu() const { return currentSceneType_ == GameSceneType::Menu; }
  void UnloadScene(GameSceneType type);
  // The scene list index of a scene kind; None (logged as invalid) and unknown values answer 0.
  int GetScene(GameSceneType type) const;

  // The hint the loading screen shows (also written to the label's text).
  const std::string& loadingHint() const { return loadingHint_; }

 private:
  host::Routine LoadSequence(GameSceneType type, bool additive);
  void ShowHint(const std::string& hint);

  GameSceneType currentSceneType_ = GameSceneType::Menu;
  bool loadingScene_ = false;
  std::string loadingHint_;
};

}  // namespace vexa
