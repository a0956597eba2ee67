// The mode of the next stage the main menu picks. The numbers are stored in the profile file,
// so they never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vexa {

enum class GameMode : int32_t { Story = 0, Survival = 1 };

constexpr std::string_view GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Story: return "Story";
    case GameMode::Survival: return "Survival";
  }
  return {};
}

constexpr std::optional<GameMode> GameModeFromName(std::string_view name) {
  if (name == "Story") return GameMode::Story;
  if (name == "Survival") return GameMode::Survival;
  return std::nullopt;
}

constexpr bool IsKnownGameMode(int32_t value) { return value == 0 || value == 1; }

}  // namespace vexa
