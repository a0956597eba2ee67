// The engine the host benchmarks run: no log on the terminal, files in a temporary folder, and a
// portrait phone screen when the benchmark aims through a camera.
#pragma once

#include <filesystem>

#include "host/engine.h"

namespace vexa::host {

inline EngineConfig QuietConfig(bool portraitPhone = false) {
  EngineConfig config;
  config.persistentDir = std::filesystem::temp_directory_path() / "vexa-bench-host";
  config.logToStderr = false;
  if (portraitPhone) {
    config.screenWidth = 720;
    config.screenHeight = 1280;
  }
  return config;
}

}  // namespace vexa::host
