// The game's three scenes and their places in the application's scene list (Splash 0, Menu 1,
// Level 2). The host knows scenes only by index; which index is which is the game's knowledge.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class GameSceneType : int32_t { None = 0, Splash = 1, Menu = 2, Level = 3 };

template <>
struct EnumNameTable<GameSceneType> {
  static constexpr std::string_view typeName = "GameSceneType";
  static constexpr bool hasCount = false;
  static constexpr std::array<std::string_view, 4> names = {"None", "Splash", "Menu", "Level"};
};

inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kMenuSceneIndex = 1;
inline constexpr int kLevelSceneIndex = 2;

// The scene list index of a scene kind; -1 for None or a value outside the table.
constexpr int SceneBuildIndex(GameSceneType type) {
  switch (type) {
    case GameSceneType::Splash: return kSplashSceneIndex;
    case GameSceneType::Menu: return kMenuSceneIndex;
    case GameSceneType::Level: return kLevelSceneIndex;
    case GameSceneType::None: break;
  }
  return -1;
}

// The scene kind at a scene list index; None for any other index.
constexpr GameSceneType SceneTypeOfIndex(int buildIndex) {
  switch (buildIndex) {
    case kSplashSceneIndex: return GameSceneType::Splash;
    case kMenuSceneIndex: return GameSceneType::Menu;
    case kLevelSceneIndex: return GameSceneType::Level;
    default: return GameSceneType::None;
  }
}

}  // namespace vexa
