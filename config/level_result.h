// How a stage ended; the name goes into the "level_finish" event.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/enum_names.h"

namespace vexa {

enum class LevelResult : int32_t { none = 0, failed = 1, complete = 2 };

template <>
struct EnumNameTable<LevelResult> {
  static constexpr std::string_view typeName = "LevelResult";
  static constexpr bool hasCount = false;
  static constexpr std::array<std::string_view, 3> names = {"none", "failed", "complete"};
};

}  // namespace vexa
