// Writes RGBA pixels (top row first) to a PNG file through stb's image writer. The file appears
// whole or not at all: it is written beside its final name and renamed, so a failed write never
// leaves a truncated picture where a good one was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vexa::frontend {

// Answers false with `error` set when the size does not match the pixels or the file cannot be written.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace vexa::frontend
