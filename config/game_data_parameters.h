// The development dump of derived values: one "label,value" line per value, labels in words
// ("Gun Damage", "Drone Coverage Area"), records in a fixed order and seven lines per enemy class,
// all read at the attached profile's levels and perks.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/game_data_store.h"

namespace vexa {

inline constexpr std::string_view kGameDataParametersFileName = "GameDataParameters.csv";

// The lines in file order: label and value text (floats in their shortest form).
std::vector<std::pair<std::string, std::string>> GameDataParameterLines(const GameDataStore& store);
// The file's text: "{label},{value}\n" per line.
std::string GameDataParametersText(const GameDataStore& store);
// Writes "GameDataParameters.csv" into `folder` atomically; false with `error` set on failure.
bool WriteGameDataParameters(const GameDataStore& store, const std::filesystem::path& folder,
                             std::string* error = nullptr);

}  // namespace vexa
