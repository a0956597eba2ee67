// The log that goes with a sound recording: one line per sound effect or music track started, with
// the real clock, its category ("Music" for a track), the clip, its pitch and pan, tab-separated,
// so what is heard in the recording can be counted against the stage's report.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "host/hook_handle.h"

namespace vexa::host {
class Engine;
}

namespace vexa::app {

class PlayedClipsLog {
 public:
  // Next to a recording FILE.wav the log is FILE.clips.tsv.
  static std::filesystem::path PathFor(const std::filesystem::path& recording);

  // Opens the file (std::runtime_error naming it when it cannot) and listens to the engine, which
  // must be the current one.
  PlayedClipsLog(host::Engine& engine, const std::filesystem::path& file);
  // False with `error` when the file could not be written in full.
  bool Close(std::string* error);

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  host::HookHandle subscription_;
};

}  // namespace vexa::app
