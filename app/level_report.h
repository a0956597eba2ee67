// The development start's report: one JSON line about the stage being played (its number, how it
// ended, frames and game seconds, enemies spawned and killed, the barrier's health left, and the
// experience and tokens paid), written when the stage ends or the run's frames are used up.
#pragma once

#include <filesystem>
#include <string>

namespace vexa::host {
class Engine;
}

namespace vexa::app {

// True once a stage of the running Level scene has ended.
bool StageEnded();
// The report as one line of JSON. Without a Level scene the stage is the profile's and the result "none".
std::string LevelReportLine(host::Engine& engine);
// Writes the line (and a newline) to the file; false with `error` when it cannot be written.
bool WriteLevelReport(const std::filesystem::path& file, host::Engine& engine, std::string* error);

}  // namespace vexa::app
