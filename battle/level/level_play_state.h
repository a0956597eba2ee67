// The play state of a stage that every battle component reads before doing its frame's work.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class LevelPlayState : int32_t { playing = 0, gameover = 1, start = 2, noupdate = 3 };

template <>
struct EnumNameTable<LevelPlayState> {
  static constexpr std::string_view typeName = "LevelPlayState";
  static constexpr bool hasCount = false;
  static constexpr std::array<std::string_view, 4> names = {"playing", "gameover", "start", "noupdate"};
};

}  // namespace vexa
