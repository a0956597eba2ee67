// Whole-file reads and crash-safe writes. WriteFileAtomic writes a temporary file in the same
// folder, flushes it to disk and renames it over the target, so a reader sees either the old
// bytes or the new ones, never a torn mix.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vexa::host {

bool FileExists(const std::filesystem::path& path);
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// On failure the target is untouched, the temporary is removed and `error` says why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace vexa::host
